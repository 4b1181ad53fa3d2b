#pragma once

#include "platform/db/Money.h"
#include "shared/masters/MasterForm.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QSqlQuery;

namespace tervian::masters {

// The charge type of a service and what goes with it: the amount, or for "Range" the
// minimum and the maximum in the amount's place, under one label. The out-patient and
// the insurance service charges share it; the bills price by the four types.
class ChargeAmounts {
public:
    static inline const QString TypeRange = QStringLiteral("Range");
    static inline const QString TypeInput = QStringLiteral("Input");

    // Makes the controls (cboType, lblAmount, txtMinval, txtAmount, lblMax, txtMaxval) in
    // the owner and adds the type and the amounts to the fields.
    ChargeAmounts(QWidget& owner, ui::FieldRows& fields);

    // The label reads "Min Range" after a choice in the type box, "Min. range" for a row shown.
    enum class Label { Chosen, Shown };
    void layOut(const QString& type, Label label);
    // Shows the type and the amounts of a row read (ChargesType, ChargesAmount, MinRange, MaxRange).
    void show(const QSqlQuery& row);
    void clearAmounts();

    struct Fault {
        QString message;
        QWidget* box;
    };
    // The first fault of the type and the amounts shown: a blank type, an amount beyond
    // the range, an amount not above 0 (0 passes for "Input"), a minimum below 0, a
    // maximum not above 0, and a maximum below the minimum (with its message).
    std::optional<Fault> fault(const QString& maximumBelowMinimum) const;
    // Empties the boxes the type hides, so that they store 0.
    void trimHidden();
    // The type and its three amounts as the charge tables store them.
    QList<ColumnValue> values() const;

    QComboBox* cboType = nullptr;
    QLabel* lblAmount = nullptr;
    QLineEdit* txtMinval = nullptr;
    QLineEdit* txtAmount = nullptr;
    QLabel* lblMax = nullptr;
    QLineEdit* txtMaxval = nullptr;
};

}  // namespace tervian::masters
