#include "programs/lab/search/LabPicks.h"

namespace tervian::lab {

LabPick& labPick() {
    static LabPick pick;
    return pick;
}

ImagingPick& imagingPick() {
    static ImagingPick pick;
    return pick;
}

TestPick& testPick() {
    static TestPick pick;
    return pick;
}

bool& deliverySearchMode() {
    static bool mode = false;
    return mode;
}

void resetLabPicks() {
    labPick() = {};
    imagingPick() = {};
    testPick() = {};
    deliverySearchMode() = false;
}

}  // namespace tervian::lab
