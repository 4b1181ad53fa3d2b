#pragma once

// The laboratory's pick dialogs, each a configuration of LabPickDialog: the invoice
// search, the invoice due search, the pending result list, the result search, and the
// scan and X-ray invoice and result searches. An opener builds one, shows it through
// ui::Modal::exec and reads labPick() or imagingPick() afterwards.

#include "programs/lab/search/PickDialog.h"

#include <memory>

namespace tervian::lab {

std::unique_ptr<LabPickDialog> frmInvoiceSearch(QWidget* parent = nullptr);
std::unique_ptr<LabPickDialog> frmInvoicedueSearch(QWidget* parent = nullptr);
std::unique_ptr<LabPickDialog> frmResultEnt(QWidget* parent = nullptr);
std::unique_ptr<LabPickDialog> frmResultSearch(QWidget* parent = nullptr);
std::unique_ptr<LabPickDialog> frmScanInvoiceSearch(QWidget* parent = nullptr);
std::unique_ptr<LabPickDialog> frmXrayInvoiceSearch(QWidget* parent = nullptr);
std::unique_ptr<LabPickDialog> frmScanResultSearch(QWidget* parent = nullptr);
std::unique_ptr<LabPickDialog> frmXrayResultSearch(QWidget* parent = nullptr);

// The configurations themselves (for openers that adjust one, and for measuring).
PickDialogConfig invoiceSearchConfig();
PickDialogConfig invoiceDueSearchConfig();
PickDialogConfig pendingResultConfig();
PickDialogConfig resultSearchConfig();
PickDialogConfig imagingInvoiceConfig(bool xray);
PickDialogConfig imagingResultConfig(bool xray);

// Case-blind "begins with" on the dialect's case key in which every typed character,
// "%" and "_" included, stands for itself; the text is bound. An empty text keeps the
// rows whose expression is not Null.
db::Condition beginsWith(const QString& expression, const QString& text);

// The number at the start of a text ("250abc" is 250, "12.5" is 12.5), 0 when it does
// not begin with one.
double leadingNumber(const QString& text);

// Registers the named queries the result searches read: vw_LabResult_rpt,
// vw_labscanreport and vw_labXrayreport, one row per test row of a result entry.
void registerLabResultViews();

}  // namespace tervian::lab
