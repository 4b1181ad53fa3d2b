#include "libraries/resultcontrols/PropertyControl.h"

#include "platform/expression/Expression.h"
#include "platform/ui/GridRowColour.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TextNumbers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>

namespace tervian::resultcontrols {

namespace {

constexpr int ScrollStep = 550;  // twips, one row of boxes

bool isNameCharacter(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

}  // namespace

bool isNumberText(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return number.match(text).hasMatch();
}

PropertyControl::PropertyControl(const QString& className, QWidget* parent) : QWidget(parent), className_(className) {
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, ui::colourFromBgr(0x00E0E0E0));
    setPalette(grey);
    lblTestName = new QLabel(this);
    lblTestName->setObjectName(QStringLiteral("lblTestName"));
    lblTestName->setAlignment(Qt::AlignCenter);
    outerContainer = new QWidget(this);
    outerContainer->setObjectName(QStringLiteral("outerContainer"));
    innerContainer = new QWidget(outerContainer);
    innerContainer->setObjectName(QStringLiteral("innerContainer"));
    innerContainer->setAutoFillBackground(true);
    innerContainer->setPalette(grey);
}

PropertyControl::~PropertyControl() = default;

void PropertyControl::placeTwips(QWidget* w, const QRect& r) {
    w->setGeometry(ui::twipsToPixels(r.x(), this), ui::twipsToPixels(r.y(), this), ui::twipsToPixels(r.width(), this),
                   ui::twipsToPixels(r.height(), this));
}

void PropertyControl::setInnerTwips(const QPoint& at) {
    innerTwips_ = at;
    placeTwips(innerContainer, QRect(at, innerSize_));
}

void PropertyControl::setInnerSizeTwips(const QSize& size) {
    innerSize_ = size;
    placeTwips(innerContainer, QRect(innerTwips_, size));
}

void PropertyControl::addPair(const QRect& labelAt, const QRect& boxAt, const QString& caption, const QString& data) {
    const int k = int(boxes_.size());
    auto* label = new QLabel(caption, innerContainer);
    label->setObjectName(QStringLiteral("lblProperty_%1").arg(k));
    label->setAlignment(Qt::AlignCenter);
    if (!labels_.isEmpty()) {
        label->setFont(labels_.front()->font());
    } else {
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
    }
    auto* box = new QLineEdit(data, innerContainer);
    box->setObjectName(QStringLiteral("txtPropertyValue_%1").arg(k));
    QPalette white = box->palette();
    white.setColor(QPalette::Base, Qt::white);
    box->setPalette(white);
    const qint16 length = fieldLengths_.value(k);
    box->setMaxLength(length > 0 ? length : 32767);
    box->setReadOnly(!formulas_.value(k).trimmed().isEmpty());
    box->installEventFilter(this);
    labels_.append(label);
    boxes_.append(box);
    labelTwips_.append(labelAt);
    boxTwips_.append(boxAt);
    placeTwips(label, labelAt);
    placeTwips(box, boxAt);
    label->show();
    box->show();
    if (k > 0)
        setTabOrder(boxes_[k - 1], box);
}

void PropertyControl::setControlData(const QString& value) {
    controlData_ = value;
    build();
}

void PropertyControl::finishLayout() {
    setWaiting(true);
    lblTestName->setText(testName_);
    if (!boxes_.isEmpty())
        boxes_.front()->setFocus(Qt::OtherFocusReason);
}

void PropertyControl::setWaiting(bool waiting) {
    if (waiting == waiting_)
        return;
    waiting_ = waiting;
    // Only over the control: the host's other windows keep their pointer.
    if (waiting)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void PropertyControl::message(const QString& text, bool information) const {
    ui::Messages::show(text, className_, information ? ui::Messages::Icon::Information : ui::Messages::Icon::None);
}

// ---- the lists ----

void PropertyControl::setResultFormula(const QString& resultformula_, bool Status) {
    resultText = resultformula_;
    resultStatus = Status;
}
void PropertyControl::setRuleValidation(const QStringList& ruleValidate_) { rules_ = ruleValidate_; }
void PropertyControl::setFormula(const QStringList& formula_) { formulas_ = formula_; }
void PropertyControl::setTestName(const QString& test) { testName_ = test; }
void PropertyControl::setDecimalLength(const QVector<qint16>& decimalData) { decimalLengths_ = decimalData; }
void PropertyControl::setFieldLength(const QVector<qint16>& fieldLengthData) { fieldLengths_ = fieldLengthData; }
void PropertyControl::setInputType(const QStringList& inputTypeData) { inputTypes_ = inputTypeData; }
void PropertyControl::setMaxData(const QVector<double>& maxData) { maxData_ = maxData; }
void PropertyControl::setMinData(const QVector<double>& minData) { minData_ = minData; }
void PropertyControl::setPickListData(qint16 index, const QString& data) {
    if (QLineEdit* b = boxes_.value(index))
        b->setText(data);
}
void PropertyControl::setCulturePickListData(qint16 index, const QString& data) { setPickListData(index, data); }
void PropertyControl::setIndexList(const QVector<qint16>& indexList) { indexList_ = indexList; }
void PropertyControl::setPickList(const QVector<bool>& pickList) { pickList_ = pickList; }
void PropertyControl::setCulturePickList(const QVector<bool>& pickList) { culturePickList_ = pickList; }
void PropertyControl::setTestCode(const QString& code) { testCode_ = code; }
void PropertyControl::setPropertyCode(const QVector<qint16>& propertyList) { propertyCodes_ = propertyList; }
void PropertyControl::setInvoiceNo(qint16 lineNo) { invoiceNo_ = lineNo; }
void PropertyControl::setBackGroundColor(const QString& colorCode) { colorCode_ = colorCode; }

// ---- focus and keys ----

bool PropertyControl::eventFilter(QObject* watched, QEvent* event) {
    const int k = int(boxes_.indexOf(static_cast<QLineEdit*>(watched)));
    if (k < 0)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn: focusIn(k); break;
    case QEvent::FocusOut: focusOut(k); break;
    case QEvent::KeyPress:
        // Without a form around the control the keys come straight to the box.
        if (claimKey(*static_cast<QKeyEvent*>(event)))
            return true;
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

bool PropertyControl::claimKey(QKeyEvent& event) {
    const int k = int(boxes_.indexOf(qobject_cast<QLineEdit*>(QApplication::focusWidget())));
    if (k < 0)
        return false;
    const int key = event.key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_F2)
        return false;
    if (event.modifiers() & ~Qt::KeypadModifier)
        return false;
    keyDown(k, key);
    return true;
}

void PropertyControl::focusIn(int k) {
    QLineEdit* b = boxes_[k];
    if (!colorCode_.trimmed().isEmpty()) {
        QPalette p = b->palette();
        p.setColor(QPalette::Base, ui::colourFromBgr(quint32(ui::leadingNumber(colorCode_))));
        b->setPalette(p);
    }
    if (!b->text().isEmpty())
        b->selectAll();
    const int unit = scrollUnit(k);
    if (unit < lastLeft_ && innerTwips_.y() < 0)
        setInnerTwips(innerTwips_ + QPoint(0, ScrollStep));
    else if (unit > lastLeft_ && scrollUnits() - lastLeft_ > 8)
        setInnerTwips(innerTwips_ - QPoint(0, ScrollStep));
    showSideways(k);
}

void PropertyControl::focusOut(int k) {
    lastLeft_ = scrollUnit(k);
    QLineEdit* b = boxes_[k];
    QPalette p = b->palette();
    p.setColor(QPalette::Base, Qt::white);
    b->setPalette(p);
}

bool PropertyControl::rangeCheck(int k) {
    if (inputTypes_.value(k) != QLatin1String("Numeric"))
        return true;
    const double upper = maxData_.value(k), lower = minData_.value(k);
    if (!(upper > 0 || lower > 0))
        return true;
    const QString text = boxes_[k]->text();
    if (!text.trimmed().isEmpty() && !isNumberText(text)) {
        message(QStringLiteral(" Max. and  Min  Checking Data Must be Numeric"));
        boxes_[k]->setFocus();
        return false;
    }
    const double value = ui::leadingNumber(text);
    if (value > upper || value < lower)
        message(QStringLiteral("Entered Value is not in the range of max and min value"), true);
    return true;
}

void PropertyControl::keyDown(int k, int key) {
    if (key == Qt::Key_F2) {
        const qint16 code = propertyCodes_.value(k);
        if (culturePickList_.value(k))
            emit culturePickList(qint16(k), code, testCode_, eventCaption(k));
        else if (pickList_.value(k))
            emit pickListClick(qint16(k), code, testCode_, eventCaption(k));
        return;
    }
    if (!rangeCheck(k))
        return;
    if (checkingString(k))
        return;
    if (k == boxCount() - 1) {
        // The formulas first, so the rules and the host see what they give.
        if (computeFormula())
            complete();
        return;
    }
    QPointer<PropertyControl> alive(this);
    if (computeFormula()) {
        if (QLineEdit* next = boxes_.value(k + 1))
            next->setFocus(Qt::TabFocusReason);
    } else if (alive) {
        boxes_[k]->setFocus();
    }
}

void PropertyControl::complete() {
    if (doValidation()) {
        setWaiting(false);
        emit Click();  // the host removes the control here
        return;
    }
    if (!boxes_.isEmpty())
        boxes_.front()->setFocus();
}

// ---- formulas and rules ----

std::optional<QString> PropertyControl::substitute(const QString& expression, int ownBox) {
    // Names are replaced whole, the longest first, so that a name inside a longer
    // name stays a part of it; quoted texts are left alone.
    QVector<int> order(boxCount());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return formulaName(a).size() > formulaName(b).size(); });
    QString out;
    const int n = int(expression.size());
    int i = 0;
    while (i < n) {
        const QChar c = expression[i];
        if (c == QLatin1Char('\'')) {
            int j = i + 1;
            while (j < n && expression[j] != QLatin1Char('\''))
                ++j;
            out += expression.mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        int matched = -1;
        if (i == 0 || !isNameCharacter(expression[i - 1]) || !isNameCharacter(c)) {
            for (int j : order) {
                const QString name = formulaName(j);
                if (name.isEmpty() || !expression.mid(i).startsWith(name))
                    continue;
                const int end = i + int(name.size());
                if (end < n && isNameCharacter(expression[end]) && isNameCharacter(name.back()))
                    continue;
                matched = j;
                break;
            }
        }
        if (matched < 0) {
            out += c;
            ++i;
            continue;
        }
        const QString text = boxes_[matched]->text();
        if (!text.trimmed().isEmpty() && !isNumberText(text)) {
            message(QStringLiteral("Error In the Formula :") + formulaName(matched) + QStringLiteral(" Must be Numeric ") +
                    boxes_[ownBox]->text());
            return std::nullopt;
        }
        out += expr::decimalText(ui::leadingNumberText(text));
        i += int(formulaName(matched).size());
    }
    return out;
}

bool PropertyControl::evaluateEach(bool rules) {
    const QStringList& texts = rules ? rules_ : formulas_;
    QPointer<PropertyControl> alive(this);
    try {
        for (int i = 0; i < boxCount(); ++i) {
            const QString text = texts.value(i);
            if (text.trimmed().isEmpty())
                continue;
            // One nested too deeply is worked out nowhere.
            if (expr::nestsTooDeeply(text))
                throw expr::EvalError(expr::tooDeepMessage());
            const std::optional<QString> expression = substitute(text, i);
            if (!expression)
                return false;
            resultText.clear();
            resultStatus = false;
            emit validationData(*expression, rules);
            if (!alive)
                return false;
            if (!resultStatus) {
                message(rules ? QStringLiteral("Valdiation Rule :") + text + QStringLiteral(" is Fail, Pls check Your data")
                              : QStringLiteral("Error In the Formula :") + text + QStringLiteral(", Pls contact admin"));
                return false;
            }
            if (!rules)
                boxes_[i]->setText(resultText);
        }
    } catch (const std::exception&) {
        message(rules ? QStringLiteral("Error in the Validation Rules/Data") : QStringLiteral("Error in the Formula/Data"));
        return false;
    }
    return true;
}

bool PropertyControl::computeFormula() { return evaluateEach(false); }

bool PropertyControl::doValidation() { return evaluateEach(true); }

}  // namespace tervian::resultcontrols
