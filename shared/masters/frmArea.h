#pragma once

#include "shared/masters/MasterForm.h"

class QPushButton;

namespace tervian::ui {
class LookupField;
}

namespace tervian::masters {

// The area master: localities with their pin code and city (and through it telephone
// code and state), and a default area. The city is chosen by a one-column look-up or
// added on the spot through the city master.
class frmArea : public MasterForm {
    Q_OBJECT
public:
    explicit frmArea(QWidget* parent = nullptr);

    static MasterConfig masterConfig();
    bool previewKey(QKeyEvent* event) override;
    // The code of the city the area is saved under; 0 while none is chosen.
    qint32 cityCode() const { return cityCode_; }

protected:
    void buildOwnFields(ui::FieldRows& fields) override;
    QString displayFrom() const override;
    QString qualified(const QString& column) const override;
    QStringList ownDisplayColumns() const override;
    void showOwnFields(const QSqlQuery& row) override;
    void clearOwnFields() override;
    CheckResult ownChecks() override;
    db::Condition duplicateScope() const override;
    QList<ColumnValue> ownValues() const override;
    void trimOwnFields() override;
    void beforeSave() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdCity_Click();
    // Shows the city picked or added with its telephone code and state.
    void showPickedCity();
    void btnCity_Click();
    void setCity(qint32 code);

    QLineEdit* txtPincode = nullptr;
    QLineEdit* txtCity = nullptr;
    ui::LookupField* city_ = nullptr;
    QPushButton* cmdCity = nullptr;
    QPushButton* btnCity = nullptr;
    QLineEdit* txtTelephonecode = nullptr;
    QLineEdit* txtState = nullptr;
    qint32 cityCode_ = 0;
};

}  // namespace tervian::masters
