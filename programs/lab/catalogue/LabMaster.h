#pragma once

#include "shared/masters/MasterForm.h"

namespace tervian::lab {

// What every laboratory master shares on the master form: a search grid with a hidden
// code column and a row saying when nothing matched, no code-0 or default row, preview
// only while a row is shown, "Quit (Y/N)", the creator text of the laboratory, the
// checks of a change against a row removed meanwhile, and deletes left to the database.
masters::MasterConfig labMasterConfig();
// The page box's and page buttons' tips as most laboratory masters word them.
void useLabPageTips(masters::MasterConfig::Tips& tips);

// A laboratory master: new codes from its laboratory series, taken and stored inside the
// insert's transaction; its list report from the catalogue's reports.
class LabMasterForm : public masters::MasterForm {
    Q_OBJECT
public:
    LabMasterForm(masters::MasterConfig config, qint32 serialFormId, QWidget* parent);

protected:
    qint32 nextCode() override;
    QVariant creator() const override;
    void formLoaded() override;
    std::shared_ptr<report::Report> listReport() const override;

    // The master's own text boxes' limits and fields: a box named and limited as given.
    QLineEdit* makeBox(const char* name, int limit, const char* tip = nullptr);

private:
    qint32 serialFormId_;
};

// Registers the catalogue's list queries and its four masters with the form registry.
void registerCatalogueForms();

// The list report layout of a catalogue master, by its template name.
QString catalogueListTemplate(const QString& templateName);

}  // namespace tervian::lab
