#pragma once

#include "programs/pharmacy/purchases/PurchaseRecords.h"
#include "programs/pharmacy/documents/PharmaDocumentForm.h"

#include <QVariantList>

class QLabel;
#include <functional>
#include <optional>

namespace tervian::pharma {

class PurchaseHeader;
class PurchaseLines;

// What the purchase windows share: the header, lines and totals laid out over the command
// row, the modes "New", "Edit" and "Delete", the exit question, the header checks, the
// questions and refusals of a save, Delete run in its own mode, the search wizard over the
// stored purchases and the keys of the fields.
class PurchaseDocument : public PharmaDocumentForm {
    Q_OBJECT
public:
    // "New" while one is entered, "Edit" for one shown, "Delete" after a Delete found
    // nothing; empty while the form rests.
    QString purchaseMode() const { return mstrMode; }

    bool previewKey(QKeyEvent* event) override;
    // True when a header check failed (the user has been told).
    bool fnValidateHeader();
    // Finds a stored purchase and shows it; closed without a pick, nothing changes.
    virtual void btnSearch_Click() = 0;

protected:
    // The form named and captioned; its header and lines built for a purchase against an
    // order or not.
    PurchaseDocument(const QString& name, const QString& caption, bool againstOrder, QWidget* parent);

    // Lays out the heading (if any), header, lines, grid, totals, command row and status
    // bar; the command row is built before.
    void layOut(QWidget* heading, QFrame* commands);
    // The purchase's header fields and lines as the form holds them, its totals worked out.
    void fillPurchase(Purchase& purchase) const;
    // Shows a stored purchase's number, invoice, dates, payment, remarks, lines and totals
    // (its supplier is the caller's).
    void showStored(const Purchase& purchase);
    // The row the search wizard picked over the query, ascending by its first column
    // (cells from 1, as Returnvalue gives them); nothing when it was closed without a pick.
    static std::optional<QStringList> pickInWizard(const QString& query, const QVariantList& values,
                                                   const QString& criteria, const QString& title);
    // The stored purchase of a search over (number, supplier, invoice, net, due date,
    // company, year), shown for its change: false when the pick is not shown.
    bool showPicked(const std::optional<QStringList>& row);
    virtual bool showPurchase(qint32 purchaseNo, qint16 companyCode, qint16 yearCode) = 0;
    // Runs Delete in the mode "Delete"; only "Nothing to delete" leaves the form in it.
    void deleteInMode();
    // Tells "Nothing to delete"; false, for confirmDelete.
    bool nothingToDelete();

    bool fnValidation() override;
    bool confirmSave() override;
    bool hasPrintableDocument() const override { return false; }

    // The form's own keys, seen before the shared ones; true when taken.
    virtual bool ownKey(QWidget* focus, int key) { return false; }
    virtual void paymentEntered() = 0;
    virtual void invoiceEntered() = 0;

    static void moveTo(QWidget* field);
    // Says on the form that it rests locked and how a purchase starts, and keeps the
    // supplier's and the drug's look-ups (their keys and "+") locked with the fields.
    void showLocked(bool locked, const QString& howToStart);

    PurchaseHeader* header_ = nullptr;
    PurchaseLines* lines_ = nullptr;
    QString mstrMode;
    qint32 mlngPurchaseno = 0;
    qint16 mintCompanycode = 0;
    qint16 mintYearcode = 0;
    qint32 mlngVchNo = 0;

private:
    QLabel* lblLocked_ = nullptr;
    bool locked_ = false;
    bool nothingToDelete_ = false;  // the last Delete found no purchase
    bool deleting_ = false;         // a Delete runs
};

// The modes of a purchase window.
inline const QString PurchaseNew = QStringLiteral("New");
inline const QString PurchaseEdit = QStringLiteral("Edit");
inline const QString PurchaseDelete = QStringLiteral("Delete");

}  // namespace tervian::pharma
