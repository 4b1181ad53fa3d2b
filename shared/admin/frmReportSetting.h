#pragma once

#include "platform/ui/Form.h"
#include "shared/admin/LabOptions.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace tervian::admin {

// "Report Settings": what the laboratory prints around its reports and invoices, the
// options of group "Report" bound to the controls by name and tag (the company name in
// the header, the two footers, the method-type switch). Save writes them, the invoice
// footer also into SETTINGS and the method-type switch into the result entries, in one
// transaction. Esc and F4 close at once.
class frmReportSetting : public ui::Form {
    Q_OBJECT
public:
    explicit frmReportSetting(QWidget* parent = nullptr);
    static const QString FormName;

public slots:
    void cmdupdate_Click();
    void cmdclose_Click();

private:
    void Form_Load();

    QCheckBox* chkcmpreqd;
    QPlainTextEdit* txtreportFooter;
    QPlainTextEdit* txtInvoiceFooter;
    QCheckBox* chkMethod;
    QPushButton* cmdupdate;
    QPushButton* cmdclose;
    options::OptionBinding binding_;
};

}  // namespace tervian::admin
