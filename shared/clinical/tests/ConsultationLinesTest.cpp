/*
 * Checks that joining drops an empty path and splitting gives back the others.
 */
#include "shared/clinical/ConsultationLines.h"

#include <gtest/gtest.h>

using namespace tervian::clinical;

TEST(ConsultationLines, AttachmentsAreStoredWithATrailingBar) {
    EXPECT_EQ(joinAttachments({"a", "", "b"}), "a|b|");
    EXPECT_EQ(splitAttachments("a|b|"), (QStringList{"a", "b"}));
    // Splitting empty text yields one empty piece, which removeLast takes away.
    EXPECT_TRUE(splitAttachments("").isEmpty());
}
