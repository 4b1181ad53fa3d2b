#include "shared/printing/frmPrintSettings.h"

#include "kit/forms/ColumnLimit.h"
#include "platform/db/DbError.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/masters/SaveResult.h"
#include "shared/printing/PrintSettingRecords.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tervian::printing {

const QString frmPrintSettings::FormName = QStringLiteral("frmPrintSettings");

namespace {

const QString Caption = QStringLiteral("Print Format Settings");
const QString PrePrint = QStringLiteral("PrePrint Format");
const QString Standard = QStringLiteral("Standard Format");
const QString Special = QStringLiteral("Specially Designed");
// A grid row for each printed document, in the order of their codes.
const int Rows = int(printFormCodes().size());

QString typeText(int type) {
    switch (type) {
    case 1: return PrePrint;
    case 2: return Standard;
    case 3: return Special;
    default: return {};
    }
}

QString printerText(int type) {
    return type == 1 ? QStringLiteral("DotMatrix") : type == 2 ? QStringLiteral("Others") : QString();
}

// The number a text begins with (blanks skipped), 0 when none: "3rows" is 3.
double leadingNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?\\d*\\.?\\d+)"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

QString numberText(const QVariant& value) { return value.isNull() ? QStringLiteral("0") : QString::number(value.toDouble()); }

}  // namespace

frmPrintSettings::frmPrintSettings(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Print Settings"));
    setConfirmClose(false);  // closing asks through Terminate

    cmdDefault = ui::commandButton(this, QStringLiteral("cmdDefault"), QStringLiteral("&Default"),
                                   QStringLiteral("Click here to Restore Default settings"));
    btnUpdate = ui::commandButton(this, QStringLiteral("btnUpdate"), QStringLiteral("&Update"),
                                  QStringLiteral("Click here to Update"));
    btnClose = ui::commandButton(this, QStringLiteral("btnClose"), QStringLiteral("&Close"),
                                 QStringLiteral("Click here to Close this window"));
    cmdRetrieve = ui::commandButton(this, QStringLiteral("cmdRetrieve"), QStringLiteral("&Retreive"));
    cmdRetrieve->hide();
    cmbBranch = new QComboBox(this);
    cmbBranch->setObjectName(QStringLiteral("cmbBranch"));
    cmbBranch->hide();

    lblFormName = new QLabel(QStringLiteral("Format Name"), this);
    lblFormName->setObjectName(QStringLiteral("lblFormName"));
    cmbPrintType = new QComboBox(this);
    cmbPrintType->setObjectName(QStringLiteral("cmbPrintType"));
    cmbPrintType->addItem(PrePrint, 1);
    cmbPrintType->addItem(Standard, 2);
    cmbPrintType->addItem(Special, 3);
    cmbPrinterType = new QComboBox(this);
    cmbPrinterType->setObjectName(QStringLiteral("cmbPrinterType"));
    cmbPrinterType->addItem(QStringLiteral("DotMatrix"), 1);
    cmbPrinterType->addItem(QStringLiteral("Others"), 2);
    cmbPrefromatName = new QComboBox(this);
    cmbPrefromatName->setObjectName(QStringLiteral("cmbPrefromatName"));
    // As wide as the longest design name, so that no name is cut.
    cmbPrefromatName->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cmbPrefromatName->setMinimumContentsLength(12);
    txtPath = new QLineEdit(this);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    cmdSearchPath = ui::commandButton(this, QStringLiteral("cmdSearchPath"), QStringLiteral("..."),
                                      QStringLiteral("Click here to Search the Specially Designed Format"));
    txtPageHeader = new QLineEdit(QStringLiteral("0"), this);
    txtPageHeader->setObjectName(QStringLiteral("txtPageHeader"));
    txtPageHeader->setToolTip(QStringLiteral("Enter The Page Header Size"));
    txtPageFooter = new QLineEdit(QStringLiteral("0"), this);
    txtPageFooter->setObjectName(QStringLiteral("txtPageFooter"));
    txtPageFooter->setToolTip(QStringLiteral("Enter The Page Footer Size"));
    cmdEdit = ui::commandButton(this, QStringLiteral("cmdEdit"), QStringLiteral("&Edit"),
                                QStringLiteral("Click here to Change the Modification"));

    grdPrint = new QTableWidget(this);
    grdPrint->setObjectName(QStringLiteral("grdPrint"));
    grdPrint->setToolTip(QStringLiteral("Show the all Payment Terms Details"));
    grdPrint->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPrint->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPrint->horizontalHeader()->hide();
    grdPrint->verticalHeader()->hide();

    auto* layout = new QVBoxLayout(this);
    auto* band = new QHBoxLayout;
    band->addStretch();
    for (QPushButton* b : {cmdDefault, btnUpdate, btnClose})
        band->addWidget(b);
    layout->addLayout(band);
    auto* editing = new QGridLayout;
    const QList<QPair<QString, QWidget*>> parts{
        {QString(), lblFormName},
        {QStringLiteral("Print Type"), cmbPrintType},
        {QStringLiteral("Printer Type"), cmbPrinterType},
        {QStringLiteral("Design Name"), cmbPrefromatName},
        {QStringLiteral("Format File Name & Location"), nullptr},
        {QStringLiteral("PH Rows"), txtPageHeader},
        {QStringLiteral("PF Rows"), txtPageFooter},
        {QString(), cmdEdit}};
    int column = 0;
    for (const auto& [label, widget] : parts) {
        if (!label.isEmpty())
            editing->addWidget(new QLabel(label, this), 0, column);
        if (widget)
            editing->addWidget(widget, 1, column);
        else {
            auto* pathRow = new QHBoxLayout;
            pathRow->addWidget(txtPath, 1);
            pathRow->addWidget(cmdSearchPath);
            editing->addLayout(pathRow, 1, column);
        }
        ++column;
    }
    layout->addLayout(editing);
    layout->addWidget(grdPrint, 1);
    resize(ui::twipsSize(15000, 8000, this));
    if (QWidget* main = parentWidget())  // the top left corner of the main window's client area
        move(main->mapToGlobal(QPoint(0, 0)));

    connect(cmbPrintType, qOverload<int>(&QComboBox::activated), this,
            [this] { handle(QStringLiteral("cmbPrintType_Click"), [this] { cmbPrintType_Click(); }); });
    connect(grdPrint, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        handle(QStringLiteral("grdPrint_DblClick"), [this, row] { grdPrint_DblClick(row + 1); });
    });
    ui::limitToColumn(*txtPath, QStringLiteral("PRINTSETTINGS"), QStringLiteral("PrintFormatFileName"));
    // The page header and footer sizes: numbers of rows, typed in digits.
    ui::makeAmountBox(*txtPageHeader, {false, false, {}, QStringLiteral("Type the page header rows in digits, such as 0")});
    ui::makeAmountBox(*txtPageFooter, {false, false, {}, QStringLiteral("Type the page footer rows in digits, such as 0")});
    connect(cmdEdit, &QPushButton::clicked, this, [this] { handle(QStringLiteral("cmdEdit_Click"), [this] { cmdEdit_Click(); }); });
    connect(cmdDefault, &QPushButton::clicked, this,
            [this] { handle(QStringLiteral("cmdDefault_Click"), [this] { cmdDefault_Click(); }); });
    connect(btnUpdate, &QPushButton::clicked, this,
            [this] { handle(QStringLiteral("btnUpdate_Click"), [this] { btnUpdate_Click(); }); });
    connect(cmdSearchPath, &QPushButton::clicked, this,
            [this] { handle(QStringLiteral("cmdSearchPath_Click"), [this] { cmdSearchPath_Click(); }); });
    connect(cmdRetrieve, &QPushButton::clicked, this,
            [this] { handle(QStringLiteral("Load_PrintSettings"), [this] { Load_PrintSettings(); }); });
    connect(btnClose, &QPushButton::clicked, this,
            [this] { handle(QStringLiteral("btnClose_Click"), [this] { runtime::Terminate(true, *this); }); });

    handle(QStringLiteral("Form_Load"), [this] {
        Init_PrintGrid();
        cmbPrinterType->setCurrentIndex(0);
        cmbPrintType->setCurrentIndex(0);
        cmbPrintType_Click();
        Load_PrintSettings();
    });
}

void frmPrintSettings::handle(const QString& procedure, const std::function<void()>& work) {
    runtime::Handle(FormName, procedure, runtime::OnFailure::LogOnly, work);
}

void frmPrintSettings::setCell(int row, int column, const QString& text) {
    QTableWidgetItem* item = grdPrint->item(row - 1, column);
    if (!item) {
        item = new QTableWidgetItem;
        grdPrint->setItem(row - 1, column, item);
    }
    item->setText(text);
}

QString frmPrintSettings::cell(int row, int column) const {
    const QTableWidgetItem* item = grdPrint->item(row - 1, column);
    return item ? item->text() : QString();
}

QStringList frmPrintSettings::rowValues(int row) const {
    QStringList values;
    for (int c = 0; c < ColumnCount; ++c)
        values << cell(row, c);
    return values;
}

void frmPrintSettings::Init_PrintGrid() {
    grdPrint->setColumnCount(ColumnCount);
    grdPrint->setRowCount(Rows);
    const int widths[ColumnCount] = {2550, 0, 0, 1935, 0, 1875, 0, 2010, 0, 3850, 1065, 1005};
    for (int c = 0; c < ColumnCount; ++c) {
        grdPrint->setColumnWidth(c, ui::twipsToPixels(widths[c], this));
        grdPrint->setColumnHidden(c, widths[c] == 0);
    }
    for (int r = 1; r <= Rows; ++r) {
        const PrintFormCode& code = printFormCodes()[r - 1];
        grdPrint->setRowHeight(r - 1, qMax(grdPrint->rowHeight(r - 1), ui::twipsToPixels(350, this)));
        setCell(r, ColFormatName, QString::fromLatin1(code.formatName));
        setCell(r, ColCode, QString::number(code.code));
        setCell(r, ColFormName, QString::fromLatin1(code.formName));
    }
}

void frmPrintSettings::Load_PrintSettings() {
    loaded_ = QVector<QStringList>(Rows + 1);
    versions_ = QVector<std::optional<int>>(Rows + 1);
    for (int r = 1; r <= Rows; ++r)
        for (int c = ColTypeText; c < ColumnCount; ++c)
            setCell(r, c, (c % 2 == 1) ? QString() : QStringLiteral("0"));
    for (int r = 1; r <= Rows; ++r) {
        if (const auto stored = readPrintSetting(r, printFormCodes()[r - 1].formatFamily)) {
            setCell(r, ColTypeCode, QString::number(stored->type));
            setCell(r, ColTypeText, typeText(stored->type));
            setCell(r, ColPrinterText, printerText(stored->printer));
            setCell(r, ColPrinterCode, QString::number(stored->printer));
            setCell(r, ColDesignCode, QString::number(stored->design));
            setCell(r, ColDesignName, stored->designName);
            setCell(r, ColPath, stored->path);
            setCell(r, ColHeader, numberText(stored->header));
            setCell(r, ColFooter, numberText(stored->footer));
            versions_[r] = stored->version;
        }
        loaded_[r] = rowValues(r);
    }
    selectedRow_ = 0;
}

void frmPrintSettings::Load_DesignList() {
    cmbPrefromatName->clear();
    const int code = selectedRow_ > 0 ? cell(selectedRow_, ColCode).toInt() : 0;
    int family = 0;
    for (const PrintFormCode& c : printFormCodes())
        if (c.code == code)
            family = c.formatFamily;
    if (family == 0)
        return;
    for (const auto& [number, name] : preprintDesigns(family))
        cmbPrefromatName->addItem(name, number);
    if (cmbPrefromatName->count() > 0)
        cmbPrefromatName->setCurrentIndex(0);
}

void frmPrintSettings::grdPrint_DblClick(int row) {
    if (row < 1 || row > Rows)
        return;
    cmdEdit->setEnabled(true);
    selectedRow_ = row;
    grdPrint->selectRow(row - 1);
    lblFormName->setText(cell(row, ColFormatName).trimmed());
    const int type = cmbPrintType->findData(cell(row, ColTypeCode).toInt());
    if (type >= 0)
        cmbPrintType->setCurrentIndex(type);
    cmbPrintType_Click();
    const int printer = cmbPrinterType->findData(cell(row, ColPrinterCode).toInt());
    if (printer >= 0)
        cmbPrinterType->setCurrentIndex(printer);
    if (cmbPrintType->currentText() == PrePrint) {
        Load_DesignList();
        const int design = cmbPrefromatName->findData(cell(row, ColDesignCode).toInt());
        if (design >= 0)
            cmbPrefromatName->setCurrentIndex(design);
    } else {
        cmbPrefromatName->clear();
    }
    txtPath->setText(cell(row, ColPath).trimmed());
    txtPageHeader->setText(QString::number(leadingNumber(cell(row, ColHeader))));
    txtPageFooter->setText(QString::number(leadingNumber(cell(row, ColFooter))));
}

void frmPrintSettings::cmbPrintType_Click() {
    const QString type = cmbPrintType->currentText();
    if (type == PrePrint) {
        cmbPrefromatName->setEnabled(true);
        txtPath->clear();
        txtPath->setEnabled(false);
        cmdSearchPath->setEnabled(false);
        Load_DesignList();
    } else if (type == Standard) {
        cmbPrefromatName->setEnabled(false);
        cmbPrefromatName->clear();
        txtPath->clear();
        txtPath->setEnabled(false);
        cmdSearchPath->setEnabled(false);
    } else if (type == Special) {
        cmbPrefromatName->setEnabled(false);
        cmbPrefromatName->clear();
        txtPath->setEnabled(true);
        cmdSearchPath->setEnabled(true);
    }
}

void frmPrintSettings::cmdEdit_Click() {
    if (selectedRow_ <= 0 || cmbPrintType->currentText().isEmpty())
        return;
    const int r = selectedRow_;
    const QString type = cmbPrintType->currentText();
    setCell(r, ColTypeText, type);
    setCell(r, ColTypeCode, QString::number(cmbPrintType->currentData().toInt()));
    setCell(r, ColPrinterText, cmbPrinterType->currentText());
    setCell(r, ColPrinterCode, QString::number(cmbPrinterType->currentData().toInt()));
    setCell(r, ColDesignName, QString());
    setCell(r, ColDesignCode, QStringLiteral("0"));
    setCell(r, ColPath, QString());
    setCell(r, ColHeader, QStringLiteral("0"));
    setCell(r, ColFooter, QStringLiteral("0"));
    if (type == PrePrint && cmbPrefromatName->count() > 0) {
        setCell(r, ColDesignName, cmbPrefromatName->currentText());
        setCell(r, ColDesignCode, QString::number(cmbPrefromatName->currentData().toInt()));
    } else if (type == Standard) {
        setCell(r, ColHeader, QString::number(leadingNumber(txtPageHeader->text())));
        setCell(r, ColFooter, QString::number(leadingNumber(txtPageFooter->text())));
    } else if (type == Special) {
        setCell(r, ColPath, txtPath->text().trimmed());
    }
    // The editing row starts again.
    cmbPrinterType->setCurrentIndex(0);
    cmbPrintType->setCurrentIndex(0);
    cmbPrintType_Click();
    cmbPrefromatName->clear();
    txtPath->clear();
    txtPageHeader->setText(QStringLiteral("0"));
    txtPageFooter->setText(QStringLiteral("0"));
    cmdEdit->setEnabled(false);
}

void frmPrintSettings::cmdDefault_Click() {
    for (int r = 1; r <= Rows; ++r) {
        setCell(r, ColTypeText, Standard);
        setCell(r, ColTypeCode, QStringLiteral("2"));
        setCell(r, ColPrinterText, QStringLiteral("Others"));
        setCell(r, ColPrinterCode, QStringLiteral("2"));
        setCell(r, ColDesignName, QString());
        setCell(r, ColDesignCode, QStringLiteral("0"));
        setCell(r, ColPath, QString());
        setCell(r, ColHeader, QStringLiteral("0"));
        setCell(r, ColFooter, QStringLiteral("0"));
    }
}

void frmPrintSettings::btnUpdate_Click() {
    QList<PrintSettingEntry> changed;
    for (int r = 1; r <= Rows; ++r) {
        if (r < loaded_.size() && rowValues(r) == loaded_[r])
            continue;  // not changed here: whatever is stored stays
        changed.append({cell(r, ColCode).toInt(), cell(r, ColFormatName).trimmed(), cell(r, ColFormName).trimmed(),
                        int(leadingNumber(cell(r, ColTypeCode))), int(leadingNumber(cell(r, ColPrinterCode))),
                        int(leadingNumber(cell(r, ColDesignCode))), cell(r, ColPath).trimmed(),
                        leadingNumber(cell(r, ColHeader)), leadingNumber(cell(r, ColFooter)), versions_.value(r),
                        cell(r, ColDesignName).trimmed()});
    }
    QStringList changedElsewhere;
    const auto saved = masters::runSave(*this, FormName, QStringLiteral("btnUpdate_Click"), [&] {
        changedElsewhere = savePrintSettings(changed);
        return masters::SaveResult::saved();
    });
    if (!saved || !saved->isSaved())
        return;
    if (!changedElsewhere.isEmpty()) {
        ui::Messages::information(
            QStringLiteral("The settings of %1 were changed at another station since they were read. Nothing was "
                           "saved; the settings are read again.")
                .arg(changedElsewhere.join(QStringLiteral(", "))),
            Caption);
        Load_PrintSettings();
        return;
    }
    for (int r = 1; r <= Rows; ++r)
        loaded_[r] = rowValues(r);
    // Rows saved now carry their new version.
    const QMap<int, int> versions = printSettingVersions();
    for (auto stored = versions.cbegin(); stored != versions.cend(); ++stored)
        if (stored.key() >= 1 && stored.key() <= Rows)
            versions_[stored.key()] = stored.value();
    ui::Messages::information(QStringLiteral("Setting Informations Updated Successfully"), Caption);
}

void frmPrintSettings::cmdSearchPath_Click() {
    QFileDialog dialog(this, QStringLiteral("Select Report Template..."), QString(),
                       QStringLiteral("Report Templates (*.rpt)"));
    dialog.setObjectName(QStringLiteral("dlgSearchPath"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (ui::Modal::exec(dialog) != QDialog::Accepted)
        return;
    const QStringList files = dialog.selectedFiles();
    if (!files.isEmpty() && !files.first().trimmed().isEmpty())
        txtPath->setText(files.first());
}

bool frmPrintSettings::previewKey(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_F4:
        handle(QStringLiteral("Form_KeyDown"), [this, event] { runtime::Terminate(event->key() == Qt::Key_Escape, *this); });
        return true;
    case Qt::Key_F5: handle(QStringLiteral("Load_PrintSettings"), [this] { Load_PrintSettings(); }); return true;
    case Qt::Key_F10: btnUpdate->click(); return true;
    default: return ui::Form::previewKey(event);
    }
}

}  // namespace tervian::printing
