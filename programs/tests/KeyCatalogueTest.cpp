// The keyboard help names windows by their names: each of them is a window some program
// registers, so that a window renamed or a name mistyped in the catalogue fails here, and
// a window added to it needs nothing else.
#include "programs/tests/ProgramWindows.h"

#include "shared/admin/KeyCatalogue.h"
#include "testing/TestMain.h"

#include <QSet>

using namespace tervian;

TEST(KeyCatalogueWindows, EveryWindowTheKeyHelpNamesIsOneAProgramOpens) {
    // Windows another window makes by their class rather than opens by name.
    QSet<QString> registered = {"FRMEMAIL" /* the report viewer's and the summaries' e-mail */,
                                "FRMOLTESTLOAD" /* the outside laboratory's rates, from frmOtherLab */};
    for (const QString& name : tervian::testing::programWindowNames())
        registered.insert(name.toUpper());
    QStringList unknown;
    for (const auto* catalogue : {&admin::firstKeyCatalogue(), &admin::secondKeyCatalogue()})
        for (const admin::KeySet& set : *catalogue)
            for (const QString& form : set.forms)
                if (!registered.contains(form.toUpper()))
                    unknown << form;
    EXPECT_TRUE(unknown.isEmpty()) << "shared/admin/KeyCatalogue.cpp names windows no program registers: "
                                   << unknown.join(", ").toStdString();
}
