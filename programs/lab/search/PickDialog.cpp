#include "programs/lab/search/PickDialog.h"

#include "platform/db/Money.h"
#include "platform/ui/TypedLookup.h"
#include "platform/ui/Layout.h"
#include "programs/lab/search/LabPicks.h"
#include "runtime/Errors.h"
#include "runtime/FocusColour.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tervian::lab {

using runtime::Handle;
using runtime::OnFailure;

namespace {

const QString DateText = QStringLiteral("dd/MM/yyyy");

QLabel* navyLabel(QWidget* parent, const PickBox& box) {
    auto* label = new QLabel(box.label, parent);
    label->setObjectName(box.labelName);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    label->setPalette(palette);
    return label;
}

QLineEdit* filterBox(QWidget* parent, const PickBox& box, bool blueText) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(box.name);
    edit->setToolTip(box.tooltip);
    edit->setMinimumWidth(ui::twipsToPixels(box.widthTwips));
    if (blueText) {
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Text, QColor(0, 0, 192));
        edit->setPalette(palette);
    }
    return edit;
}

QDateEdit* picker(QWidget* parent, const PickBox& box) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(box.name);
    edit->setToolTip(box.tooltip);
    edit->setDisplayFormat(DateText);
    edit->setCalendarPopup(true);
    return edit;
}

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

qint16 CheckNumber(int keyAscii) {
    if ((keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8 || keyAscii == 13)
        return static_cast<qint16>(keyAscii);
    return 0;
}

QString pickText(const QVariant& value, PickColumn::Kind kind) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (kind) {
    case PickColumn::Date: {
        QDate date = value.toDate();
        if (!date.isValid())  // SQLite hands dates back as their ISO text
            date = QDate::fromString(value.toString().left(10), Qt::ISODate);
        return date.isValid() ? date.toString(DateText) : value.toString();
    }
    case PickColumn::Amount:
        return db::Money::fromVariant(value).toString();
    case PickColumn::Text:
        break;
    }
    return value.toString();
}

QDate pickDate(const QString& text) { return QDate::fromString(text, DateText); }

void setPickField(PickField field, const QString& text) {
    LabPick& lab = labPick();
    ImagingPick& imaging = imagingPick();
    const auto year = [&] { return static_cast<qint16>(text.trimmed().toInt()); };
    switch (field) {
    case PickField::None: break;
    case PickField::InvoiceNo: lab.InvoiceNo = text; break;
    case PickField::PatientName: lab.PatientName = text; break;
    case PickField::InvoiceDate: lab.InvoiceDate = pickDate(text); break;
    case PickField::PatientAge: lab.PatientAge = text; break;
    case PickField::PatientSex: lab.PatientSex = text; break;
    case PickField::DoctorName: lab.DoctorName = text; break;
    case PickField::MobileNo: lab.MobileNo = text; break;
    case PickField::EntryNo: lab.EntryNo = text; break;
    case PickField::EntryDate: lab.EntryDate = text; break;
    case PickField::YearCode: lab.YearCode = year(); break;
    case PickField::RefInvoiceYearCode: lab.RefInvoiceYearCode = year(); break;
    case PickField::ImagingInvoiceNo: imaging.InvoiceNo = text; break;
    case PickField::ImagingTestName: imaging.TestName = text; break;
    case PickField::ImagingPatientName: imaging.PatientName = text; break;
    case PickField::ImagingInvoiceDate: imaging.InvoiceDate = pickDate(text); break;
    case PickField::ImagingPatientSex: imaging.PatientSex = text; break;
    case PickField::ImagingPatientAge: imaging.PatientAge = text; break;
    case PickField::ImagingDoctorName: imaging.DoctorName = text; break;
    case PickField::ImagingTestCode: imaging.TestCode = text; break;
    case PickField::ImagingInvoiceLineNo: imaging.InvoiceLineNo = text; break;
    case PickField::ImagingSampleNo: imaging.SampleNo = text; break;
    }
}

LabPickDialog::LabPickDialog(PickDialogConfig config, QWidget* parent) : QDialog(parent), config_(std::move(config)) {
    setObjectName(config_.formName);
    setWindowTitle(config_.caption);
    // No close box: a pick or Esc closes the dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(241, 241, 241));
    setPalette(palette);
    setAutoFillBackground(true);
    setFont(QFont(QStringLiteral("Verdana"), 10));

    auto* row = new QHBoxLayout;
    auto addBox = [&](const PickBox& box, bool blue) {
        row->addWidget(navyLabel(this, box));
        QLineEdit* edit = filterBox(this, box, blue);
        row->addWidget(edit);
        return edit;
    };
    number_ = addBox(config_.number, true);
    name_ = addBox(config_.name, true);
    if (config_.doctor)
        doctor_ = addBox(*config_.doctor, false);
    if (config_.dateSearch) {
        check_ = new QCheckBox(QStringLiteral("Date Search"), this);
        check_->setObjectName(config_.checkName);
        check_->setToolTip(QStringLiteral("Click Here to Search Date"));
        row->addWidget(check_);
        fromLabel_ = navyLabel(this, config_.from);
        from_ = picker(this, config_.from);
        toLabel_ = navyLabel(this, config_.to);
        to_ = picker(this, config_.to);
        row->addWidget(fromLabel_);
        row->addWidget(from_);
        row->addWidget(toLabel_);
        row->addWidget(to_);
    }
    row->addStretch(1);

    list_ = new QTreeWidget(this);
    list_->setObjectName(config_.listName);
    list_->setToolTip(config_.listTip);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList headers;
    for (const PickColumn& column : config_.columns)
        headers << column.header;
    list_->setColumnCount(int(headers.size()));
    list_->setHeaderLabels(headers);
    list_->header()->setStretchLastSection(false);
    for (int i = 0; i < int(config_.columns.size()); ++i) {
        list_->setColumnWidth(i, ui::twipsToPixels(config_.columns[size_t(i)].widthTwips));
        if (config_.columns[size_t(i)].widthTwips == 0)
            list_->setColumnHidden(i, true);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(list_, 1);
    emptyLabel_ = new QLabel(config_.emptyText, this);
    emptyLabel_->setObjectName(QStringLiteral("lblEmpty"));
    emptyLabel_->setWordWrap(true);
    emptyLabel_->hide();
    layout->addWidget(emptyLabel_);
    resize(ui::twipsSize(config_.clientTwips.width(), config_.clientTwips.height()));

    // Tab order: the boxes, the check box and pickers, then the list.
    QList<QWidget*> order{number_, name_};
    if (doctor_)
        order << doctor_;
    if (check_)
        order << check_ << from_ << to_;
    order << list_;
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    for (QWidget* control : order)
        control->installEventFilter(this);

    connect(number_, &QLineEdit::textEdited, this, [this] { filter(PickFilter::Number); });
    connect(name_, &QLineEdit::textEdited, this, [this] { filter(PickFilter::Name); });
    if (doctor_)
        connect(doctor_, &QLineEdit::textEdited, this, [this] { filter(PickFilter::Doctor); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        Handle(config_.formName, QStringLiteral("lvwInvoiceList_dblClick"), OnFailure::LogOnly, [&] {
            list_->setCurrentItem(item);
            pick();
        });
    });

    // Form_Load
    Handle(config_.formName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [this] {
        Center_Form(*this);
        if (check_) {
            const QDate today = QDate::currentDate();
            for (QDateEdit* edit : {from_, to_}) {
                const QSignalBlocker quiet(edit);
                edit->setDate(today);
            }
            fromLabel_->hide();
            toLabel_->hide();
            from_->hide();
            to_->hide();
            connect(check_, &QCheckBox::toggled, this, [this](bool ticked) {
                Handle(config_.formName, QStringLiteral("chkDateSearch_Click"), OnFailure::LogOnly, [&] {
                    if (ticked && config_.todayOnTick) {
                        // Setting the pickers is not an edit: the list waits for one.
                        for (QDateEdit* edit : {from_, to_}) {
                            const QSignalBlocker quiet(edit);
                            edit->setDate(QDate::currentDate());
                        }
                    }
                    for (QWidget* widget : {static_cast<QWidget*>(fromLabel_), static_cast<QWidget*>(toLabel_),
                                            static_cast<QWidget*>(from_), static_cast<QWidget*>(to_)})
                        widget->setVisible(ticked);
                });
            });
            connect(from_, &QDateEdit::dateChanged, this, [this] { filter(PickFilter::Dates); });
            connect(to_, &QDateEdit::dateChanged, this, [this] { filter(PickFilter::Dates); });
        }
        ui::startFromTyped(number_, name_);  // what was typed where the look-up was opened
        filter(PickFilter::Opening);
        QApplication::restoreOverrideCursor();
        number_->setFocus(Qt::OtherFocusReason);
    });
}

void LabPickDialog::filter(PickFilter event) {
    QString procedure = QStringLiteral("Form_Load");
    if (event == PickFilter::Number)
        procedure = number_->objectName() + QStringLiteral("_Change");
    else if (event == PickFilter::Name)
        procedure = name_->objectName() + QStringLiteral("_Change");
    else if (event == PickFilter::Doctor)
        procedure = doctor_->objectName() + QStringLiteral("_Change");
    else if (event == PickFilter::Dates)
        procedure = from_->objectName() + QStringLiteral("_Change");
    Handle(config_.formName, procedure, OnFailure::LogOnly, [&] {
        PickFilterInput input;
        input.event = event;
        input.number = number_->text();
        input.name = name_->text();
        input.doctor = doctor_ ? doctor_->text() : QString();
        input.dateSearch = check_ && check_->isChecked();
        if (check_) {
            input.from = from_->date();
            input.to = to_->date();
        } else {
            input.from = input.to = QDate::currentDate();
        }
        statement_ = config_.statement(runtime::dbConn(), input);
        FetchInvoiceList();
    });
}

void LabPickDialog::FetchInvoiceList() {
    list_->clear();
    list_->setEnabled(false);
    emptyLabel_->show();
    // A failed read is told, never shown as an empty list.
    Handle(config_.formName, QStringLiteral("FetchInvoiceList"), OnFailure::Tell, [this] {
        QSqlQuery query = runtime::dbConn().read(statement_.sql, statement_.values);
        QList<QTreeWidgetItem*> items;
        const int columns = int(config_.columns.size());
        while (query.next()) {
            QStringList texts;
            texts.reserve(columns);
            for (int i = 0; i < columns; ++i)
                texts << pickText(query.value(i), config_.columns[size_t(i)].kind);
            items << new QTreeWidgetItem(texts);
        }
        list_->addTopLevelItems(items);
        list_->setEnabled(!items.isEmpty());
        emptyLabel_->setVisible(items.isEmpty());
        if (!items.isEmpty())
            list_->setCurrentItem(items.first());
    });
}

void LabPickDialog::pick() {
    if (list_->topLevelItemCount() == 0) {
        for (PickField field : config_.clearEmpty)
            setPickField(field, QString());
    } else {
        const QTreeWidgetItem* item = list_->currentItem();
        if (!item)
            return;  // rows but none chosen: the dialog stays open
        for (int i = 0; i < int(config_.pick.size()); ++i)
            setPickField(config_.pick[size_t(i)], item->text(i));
    }
    picked_ = true;
    closed_ = true;
    done(QDialog::Accepted);
}

void LabPickDialog::cancel() {
    for (PickField field : config_.clearEscape)
        setPickField(field, QString());
    closed_ = true;
    done(QDialog::Rejected);
}

void LabPickDialog::reject() {
    // Esc, and the window's own close command: no stale pick stays behind.
    if (closed_) {
        QDialog::reject();
        return;
    }
    Handle(config_.formName, QStringLiteral("Form_KeyDown"), OnFailure::LogOnly, [this] { cancel(); });
}

void LabPickDialog::closeEvent(QCloseEvent* event) {
    if (!closed_)
        reject();
    event->accept();
}

void LabPickDialog::paint(QWidget& box, bool gotFocus) {
    if (config_.focus == PickFocus::Yellow) {
        QPalette palette = box.palette();
        palette.setColor(QPalette::Base, gotFocus ? QColor(255, 255, 0) : QColor(255, 255, 255));
        box.setPalette(palette);
        return;
    }
    // gfnFocusColor: the laboratory's focus colour, kept as a decimal colour number.
    QPalette palette = box.palette();
    palette.setColor(QPalette::Base, gotFocus ? runtime::colourFromNumber(runtime::loginContext().FocusIn.toLongLong())
                                              : QColor(255, 255, 255));
    box.setPalette(palette);
}

bool LabPickDialog::boxKey(QWidget* box, int key) {
    if (isEnter(key)) {
        pick();
        return true;
    }
    if (key == Qt::Key_Down) {
        returnBox_ = box;
        if (list_->isEnabled() && list_->topLevelItemCount() > 0)
            list_->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (key == Qt::Key_Right && config_.invoiceDesign) {
        focusNextChild();
        return true;
    }
    return false;
}

bool LabPickDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool isBox = widget && (widget == number_ || widget == name_ || (doctor_ && widget == doctor_));
    const bool isPicker = widget && check_ && (widget == from_ || widget == to_);
    const QEvent::Type type = event->type();

    if ((type == QEvent::FocusIn || type == QEvent::FocusOut) && isBox) {
        const bool gotFocus = type == QEvent::FocusIn;
        Handle(config_.formName, widget->objectName() + (gotFocus ? QStringLiteral("_GotFocus") : QStringLiteral("_LostFocus")),
               OnFailure::LogOnly, [&] { paint(*widget, gotFocus); });
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int key = keyEvent->key();

    if (type == QEvent::KeyPress && key == Qt::Key_Escape) {
        reject();
        return true;
    }
    bool used = false;
    if (type == QEvent::KeyPress && widget == number_ && config_.digitsOnlyNumber && !keyEvent->text().isEmpty()) {
        const QChar typed = keyEvent->text().at(0);
        if (typed.isPrint() || typed == QLatin1Char('\t')) {
            bool kept = true;
            Handle(config_.formName, number_->objectName() + QStringLiteral("_KeyPress"), OnFailure::LogOnly,
                   [&] { kept = CheckNumber(typed.unicode()) != 0; });
            if (!kept)
                return true;
        }
    }
    if (type == QEvent::KeyPress && !keyEvent->isAutoRepeat() && (isBox || (isPicker && config_.invoiceDesign))) {
        Handle(config_.formName, widget->objectName() + QStringLiteral("_KeyDown"), OnFailure::LogOnly,
               [&] { used = boxKey(widget, key); });
        return used;
    }
    if (widget == list_) {
        if (type == QEvent::KeyPress && isEnter(key))
            return true;  // the pick comes on the key's release
        if (type == QEvent::KeyRelease) {
            Handle(config_.formName, QStringLiteral("lvwInvoiceList_KeyUp"), OnFailure::LogOnly, [&] {
                if (isEnter(key)) {
                    pick();
                    used = true;
                } else if (key == Qt::Key_Up && returnBox_ && list_->currentItem()
                           && list_->indexOfTopLevelItem(list_->currentItem()) == 0) {
                    returnBox_->setFocus(Qt::OtherFocusReason);
                    used = true;
                }
            });
            return used;
        }
    }
    return false;
}

}  // namespace tervian::lab
