#pragma once

#include "runtime/ProgramMenu.h"

#include <QStringList>

namespace tervian::pharma {

// The pharmacy program's menu bar and toolbar.
const runtime::ProgramMenu& pharmaMenu();

// The items and buttons that set the purchase kind "Direct" once their right is granted,
// just before their window opens.
const QStringList& directPurchaseCommands();

// The two stock reports the main window runs itself (no window opens), by item name.
inline const QString TotalStockReportItem = QStringLiteral("mnuStockreportTotal");
inline const QString ReorderReportItem = QStringLiteral("mnuTotal");
// The rights name the main window's own reports ask right 1 of.
inline const QString PharmaReportsRights = QStringLiteral("frmPharmaReports");
// The toolbar button that has nothing to open yet.
inline const QString ReportsButton = QStringLiteral("Reports");

}  // namespace tervian::pharma
