#pragma once

#include "platform/ui/Form.h"

#include <QRect>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;

namespace tervian::resultcontrols {

// What the property control and the table control share: a test's value boxes with
// their labels, laid out from the lists the host hands over, the range check, the
// formula boxes and the rules. The controls have no database of their own: every
// formula and rule goes to the host through validationData, which the host answers
// with setResultFormula before the signal returns (connect it directly). Lists are
// zero-based with one spare element at the end; per-box lists are in box order.
class PropertyControl : public QWidget, public ui::KeyClaimer {
    Q_OBJECT
    Q_PROPERTY(QString controlData READ controlData WRITE setControlData)
public:
    ~PropertyControl() override;

    // Lays out the boxes from the lists stored so far and gives box 0 the focus.
    void setControlData(const QString& value);
    QString controlData() const { return controlData_; }
    // Checks every rule through validationData; true when all hold.
    bool doValidation();
    // Computes every formula box through validationData; true when all succeed.
    bool computeFormula();
    // The host's answer to validationData.
    void setResultFormula(const QString& resultformula_, bool Status);
    void setRuleValidation(const QStringList& ruleValidate_);
    void setFormula(const QStringList& formula_);
    QStringList getFormula() const { return formulas_; }
    void setTestName(const QString& test);
    void setDecimalLength(const QVector<qint16>& decimalData);
    void setFieldLength(const QVector<qint16>& fieldLengthData);
    void setInputType(const QStringList& inputTypeData);
    // Limits are decimals: 7.5 stays 7.5.
    void setMaxData(const QVector<double>& maxData);
    void setMinData(const QVector<double>& minData);
    // Put the text into box index as it stands.
    void setPickListData(qint16 index, const QString& data);
    void setCulturePickListData(qint16 index, const QString& data);
    void setIndexList(const QVector<qint16>& indexList);
    void setPickList(const QVector<bool>& pickList);
    void setCulturePickList(const QVector<bool>& pickList);
    void setTestCode(const QString& code);
    void setPropertyCode(const QVector<qint16>& propertyList);
    void setInvoiceNo(qint16 lineNo);
    QVector<qint16> getIndexList() const { return indexList_; }
    QVector<bool> getPickList() const { return pickList_; }
    QVector<bool> getCulturePickList() const { return culturePickList_; }
    QString getTestCode() const { return testCode_; }
    QVector<qint16> getPropertyCode() const { return propertyCodes_; }
    qint16 getInvoiceNo() const { return invoiceNo_; }
    // The focus colour as a colour number (blue, green, red from the high byte down).
    void setBackGroundColor(const QString& colorCode);

    // The number of value boxes laid out, and box k.
    int boxCount() const { return int(boxes_.size()); }
    QLineEdit* box(int k) const { return boxes_.value(k); }
    // The designed geometry of a box or label, in twips inside innerContainer.
    QRect boxTwips(int k) const { return boxTwips_.value(k); }
    QRect labelTwips(int k) const { return labelTwips_.value(k); }
    // Where innerContainer stands inside outerContainer, in twips.
    QPoint innerTwips() const { return innerTwips_; }

    bool claimKey(QKeyEvent& event) override;

signals:
    // The entry is complete and every rule holds: the host takes the values.
    void Click();
    void pickListClick(qint16 index, qint16 propertyCode, const QString& testcode, const QString& caption);
    void culturePickList(qint16 index, qint16 propertyCode, const QString& testcode, const QString& caption);
    void validationData(const QString& formulaList, bool Isvalidation);

protected:
    PropertyControl(const QString& className, QWidget* parent);

    // Lays out the boxes (the lists are stored).
    virtual void build() = 0;
    // The caption an F2 event carries for box k.
    virtual QString eventCaption(int k) const = 0;
    // The name of box k inside formulas and rules.
    virtual QString formulaName(int k) const = 0;
    // The scrolling unit of box k (its index or its row) and the count of units.
    virtual int scrollUnit(int k) const = 0;
    virtual int scrollUnits() const = 0;
    // A checking string typed into box k: true when the key press was used.
    virtual bool checkingString(int k) { return false; }
    // Moves innerContainer sideways so that box k can be seen.
    virtual void showSideways(int k) {}

    // Adds label k and box k at the positions given in twips.
    void addPair(const QRect& labelTwips, const QRect& boxTwips, const QString& caption, const QString& data);
    void setInnerTwips(const QPoint& at);
    void setInnerSizeTwips(const QSize& size);
    QSize innerSizeTwips() const { return innerSize_; }
    void placeTwips(QWidget* w, const QRect& r);
    // The last steps of every layout: pointer, title and box 0 focused.
    void finishLayout();
    // Completion: the rules, then Click; box 0 focused when a rule fails.
    void complete();
    void message(const QString& text, bool information = false) const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QString className_;
    QLabel* lblTestName = nullptr;
    QWidget* outerContainer = nullptr;
    QWidget* innerContainer = nullptr;
    QVector<QLabel*> labels_;
    QVector<QLineEdit*> boxes_;
    QVector<QRect> labelTwips_;
    QVector<QRect> boxTwips_;
    QStringList formulaNames;
    QStringList formulas_;
    QStringList rules_;
    QStringList inputTypes_;
    QVector<double> maxData_;
    QVector<double> minData_;
    QVector<qint16> fieldLengths_;
    QVector<qint16> decimalLengths_;
    QVector<qint16> indexList_;
    QVector<qint16> propertyCodes_;
    QVector<bool> pickList_;
    QVector<bool> culturePickList_;
    QString testCode_;
    QString testName_;
    QString controlData_;
    qint16 invoiceNo_ = 0;
    QString colorCode_;
    QString resultText;
    bool resultStatus = false;
    int lastLeft_ = 0;

private:
    void keyDown(int k, int key);
    bool rangeCheck(int k);
    void focusIn(int k);
    void focusOut(int k);
    // The expression with every name of a box replaced by its value; nullopt after the
    // "Must be Numeric" message. ownBox is the box whose formula or rule it is.
    std::optional<QString> substitute(const QString& expression, int ownBox);
    void setWaiting(bool waiting);
    // Every rule (or every formula, into its box) in box order through validationData.
    bool evaluateEach(bool rules);

    QPoint innerTwips_;
    QSize innerSize_;
    bool waiting_ = false;
};

// Whether a text is a number: blanks round it, a sign, digits with one decimal point.
bool isNumberText(const QString& text);

}  // namespace tervian::resultcontrols
