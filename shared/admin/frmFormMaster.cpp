/*
 * Supplies the form list and the form-specific settings to CatalogueMaster, which is given its
 * texts, column names and record functions through one CatalogueConfig. Two converters translate
 * between the general CatalogueEntry and the FormEntry used by the record functions. The tree is
 * filled by loadList, and a clicked row goes back to the base through showEntry. The code in a
 * hidden column ties a row to its record, whatever order the tree is sorted in.
 */
#include "shared/admin/frmFormMaster.h"

#include "shared/admin/FormRecords.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace tervian::admin {

const QString frmFormMaster::FormName = QStringLiteral("frmFormMaster");

namespace {

// The order must match the header labels set in the constructor, as rows are written and read back
// by these numbers.
enum ListColumn { ColNumber, ColCode, ColDescription, ColName, ColType, ColModule };

// Values go in by position. The type is narrowed to 16 bits here, the width FormEntry is given.
FormEntry toForm(const CatalogueEntry& entry) {
    return {entry.code, entry.name, entry.description, qint16(entry.type), entry.module};
}

// The opposite of toForm; the last member of CatalogueEntry has no counterpart in a form and is
// left at its default.
CatalogueEntry fromForm(const FormEntry& form) {
    return {form.code, form.formName, form.description, form.formType, form.moduleType, {}};
}

// Built once per window and passed to the base constructor, before any member of frmFormMaster
// exists, so nothing in it may refer to the tree.
CatalogueConfig formCatalogue() {
    CatalogueConfig c;
    c.windowName = frmFormMaster::FormName;
    c.caption = QStringLiteral("Form Master");
    c.table = QStringLiteral("FORMMASTER");
    c.codeColumn = QStringLiteral("FormCode");
    c.descriptionColumn = QStringLiteral("FormDescription");
    c.nameColumn = QStringLiteral("FormName");
    c.nameBox = QStringLiteral("txtFormName");
    c.nameLabel = QStringLiteral("Form Name");
    c.typeBox = QStringLiteral("cmbFormType");
    c.typeLabel = QStringLiteral("FormType");
    c.tips = {.description = QStringLiteral("Enter or Select The Display Name"),
              .name = QStringLiteral("Enter or Select The Form Name"),
              .search = QStringLiteral("Search for Form  Name"),
              .clear = QStringLiteral("Clear Form Name"),
              .type = QStringLiteral("Select Form Type"),
              .module = QStringLiteral("Select The Module"),
              .btnNew = QStringLiteral("Click Here To Add New Form"),
              .btnRemove = QStringLiteral("Click Here To Delete The Selected Form"),
              .btnSave = QStringLiteral("Click Here To Save/Update Information"),
              .btnExit = QStringLiteral("Click Here To Close Windows")};
    c.texts = {.nameEmpty = QStringLiteral("Form Name is Empty"),
               .nameEmptyOnRemove = QStringLiteral("Form Name is Empty!!"),
               .duplicate = {},
               .added = QStringLiteral("New Form Name Added!"),
               .modified = QStringLiteral("Form Details Modified!!"),
               .removed = QStringLiteral("Form Master Removed!!")};
    c.commandOrder = {QStringLiteral("btnNew"), QStringLiteral("btnRemove"), QStringLiteral("btnSave"),
                      QStringLiteral("btnExit")};
    // Twips are 1440 to the inch, so this is 6.25 by about 5.2 inches, or 600 by 500 pixels at 96
    // dots per inch.
    c.sizeTwips = {9000, 7500};
    c.keyStatusBar = true;
    // The base works with CatalogueEntry only, so these small functions convert on the way in and
    // load converts on the way out. Removal needs just the code and is passed on directly.
    c.insert = [](const CatalogueEntry& entry) { return insertForm(toForm(entry)); };
    c.update = [](const CatalogueEntry& entry) { return updateForm(toForm(entry)); };
    c.remove = deleteForm;
    // An unknown code gives an empty result rather than a blank entry, so the caller can tell the
    // two apart.
    c.load = [](qint32 code) -> std::optional<CatalogueEntry> {
        const std::optional<FormEntry> form = loadForm(code);
        return form ? std::optional(fromForm(*form)) : std::nullopt;
    };
    c.loadModulesProcedure = QStringLiteral("Load_ComboModule");
    c.moduleRequired = true;
    c.searchesByName = true;
    c.bringsUpOnLeavingDescription = true;
    return c;
}

}  // namespace

frmFormMaster::frmFormMaster(QWidget* parent) : CatalogueMaster(formCatalogue(), parent) {
    lvwFormMaster = new QTreeWidget(this);
    lvwFormMaster->setObjectName(QStringLiteral("lvwFormMaster"));
    lvwFormMaster->setRootIsDecorated(false);
    lvwFormMaster->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvwFormMaster->setHeaderLabels({QStringLiteral("SI.NO"), QStringLiteral("FormCode"),
                                    QStringLiteral("FormDescription"), QStringLiteral("FormName"),
                                    QStringLiteral("FormType"), QStringLiteral("ModuleType")});
    lvwFormMaster->setColumnHidden(ColCode, true);
    // A header reports clicks on its sections only when they are clickable; without this the sort
    // below would never run.
    lvwFormMaster->header()->setSectionsClickable(true);
    connect(lvwFormMaster, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { lvwFormMaster_Click(item); });
    connect(lvwFormMaster->header(), &QHeaderView::sectionClicked, this, &frmFormMaster::lvwFormMaster_ColumnClick);
    // The tree is handed to the base once its columns and connections are complete.
    finish(lvwFormMaster);
}

void frmFormMaster::loadList() {
    handle(QStringLiteral("Load_ValuesInList"), [&] {
        lvwFormMaster->clear();
        int number = 0;
        for (const FormEntry& form : allForms()) {
            auto* item = new QTreeWidgetItem(lvwFormMaster);
            // Numbers run from 1 in the order allForms returns. They are stored as text in the
            // row, so after a sort each number moves with its form.
            item->setText(ColNumber, QString::number(++number));
            item->setText(ColCode, QString::number(form.code));
            item->setText(ColDescription, form.description);
            item->setText(ColName, form.formName);
            item->setText(ColType, QString::number(form.formType));
            item->setText(ColModule, QString::number(form.moduleType));
        }
    });
}

// New lists the forms again, as another window may have changed them.
void frmFormMaster::refreshOnNew() { loadList(); }

void frmFormMaster::showInList(qint32 code) {
    // Clearing first leaves only rows with this code selected, and none if the code is not listed.
    // Selecting from code does not raise itemClicked, so the entry is not shown a second time.
    lvwFormMaster->clearSelection();
    for (int i = 0; i < lvwFormMaster->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvwFormMaster->topLevelItem(i);
        if (item->text(ColCode).toInt() == code)
            item->setSelected(true);
    }
}

void frmFormMaster::lvwFormMaster_Click(QTreeWidgetItem* item) {
    handle(QStringLiteral("lvwFormMaster_Click"), [&] {
        if (!item)
            return;
        // The entry is rebuilt from the row's own texts without reading the table, so it is as
        // recent as the last loadList. Every field needed here must therefore have a column, even
        // a hidden one like the code.
        showEntry({item->text(ColCode).toInt(), item->text(ColName), item->text(ColDescription),
                   item->text(ColType).toInt(), item->text(ColModule).toInt(), {}});
    });
}

void frmFormMaster::lvwFormMaster_ColumnClick(int column) {
    handle(QStringLiteral("lvwFormMaster_ColumnClick"), [&] {
        // The flag starts true and is flipped before sorting: the first click sorts ascending, the
        // second descending. It is shared by all columns, so the direction alternates whichever
        // header is clicked.
        sortDescending_ = !sortDescending_;
        lvwFormMaster->sortItems(column, sortDescending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
}

}  // namespace tervian::admin
