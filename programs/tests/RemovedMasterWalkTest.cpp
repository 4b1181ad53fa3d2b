// Every window that saves an entry referring to masters, holding a valid entry whose
// masters are then removed or renamed at another counter: the save and the removal end
// told in the window's words, naming the master gone where the save can know it, or
// with the entry stored as it refers; never as a fault, in the engine's words, with an
// error-log row, or with nothing told and nothing stored.
//
// What the walk still finds stands in save-walk-known.txt beside the save walk's
// findings, the master named in the finding ("<table> removed: …", "<table> renamed: …").
#include "programs/tests/ActionJudge.h"
#include "programs/tests/ProgramWindows.h"

#include "kit/forms/LookupField.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "programs/ip/IpShell.h"
#include "programs/ip/charges/frmIPChargesEntry.h"
#include "programs/ip/billstatus/ChargeGathering.h"
#include "programs/ip/finalbill/FinalBillRecords.h"
#include "programs/ip/finalbill/frmIPFinalBill.h"
#include "programs/ip/wards/StayRecords.h"
#include "kit/forms/LookupField.h"
#include "programs/lab/invoice/frmInvoice.h"
#include "programs/lab/results/frmResultEntry.h"
#include "programs/lab/search/LabPicks.h"
#include "programs/lab/shell/LabShell.h"
#include "programs/op/OpShell.h"
#include "programs/op/billing/frmOPBilling.h"
#include "programs/op/consultation/frmPrescription.h"
#include "programs/op/consultation/frmPrescriptionProfile.h"
#include "programs/pharmacy/PharmaForms.h"
#include "programs/pharmacy/accounts/frmPayment.h"
#include "programs/pharmacy/accounts/frmReceipt.h"
#include "programs/pharmacy/purchases/frmOpeningStock.h"
#include "programs/pharmacy/purchases/PurchaseRecords.h"
#include "programs/pharmacy/purchases/frmPurchase.h"
#include "programs/pharmacy/purchases/frmPurchaseRet.h"
#include "kit/forms/EntryGrid.h"
#include "runtime/Errors.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "runtime/StartUp.h"
#include "shared/masters/MasterForm.h"
#include "shared/registration/Registration.h"
#include "testing/FormDriver.h"
#include "testing/SearchWizard.h"
#include "testing/TestMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QHash>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QDialog>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <algorithm>
#include <iostream>
#include <optional>
#include <vector>

using namespace tervian;
namespace tt = tervian::testing;

namespace {

// A master whose rows each stand under a row of another, by the column that names it.
struct Parent {
    const char* table;
    const char* column;
    const char* parentTable;
    const char* parentName;
};
const Parent Parents[] = {
    {"Gen_City", "Statecode", "Gen_State", "Statename"},
    {"Gen_Area", "Citycode", "Gen_City", "Cityname"},
};

class RemovedMasterWalkTest : public tt::ProgramWindowsTest {
protected:
    // A row of a master an entry picks.
    struct Row {
        QString table, codeColumn, nameColumn;
        qint32 code = 0;
        QString name;
    };

    // A new row of the master, named so that a search finds it alone; none when the
    // master needs more than a code and a name.
    std::optional<Row> addRow(const ui::LookupSpec& spec, const QString& name) {
        return addRow(spec.table, spec.codeColumn, spec.searchColumn, name);
    }
    std::optional<Row> addRow(const QString& table, const QString& codeColumn, const QString& nameColumn,
                              const QString& name) {
        Row row{table, codeColumn, nameColumn, 0, name};
        try {
            QString columns = codeColumn + ", " + nameColumn, places = "?, ?";
            QVariantList values{QVariant(), name};
            // A master whose rows stand under another's (a city under its state) gets a
            // row of that one too.
            for (const Parent& parent : Parents)
                if (table.compare(QLatin1String(parent.table), Qt::CaseInsensitive) == 0) {
                    const std::optional<Row> above = addRow(parent.parentTable, parent.column, parent.parentName, name);
                    if (!above)
                        return std::nullopt;
                    columns += QStringLiteral(", ") + parent.column;
                    places += QStringLiteral(", ?");
                    values << above->code;
                }
            row.code = db().scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2").arg(row.codeColumn, row.table))
                           .toInt();
            values[0] = row.code;
            db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(row.table, columns, places), values);
        } catch (const std::exception& e) {
            std::cout << "  no row of " << row.table.toStdString() << " to pick: " << e.what() << "\n";
            return std::nullopt;
        }
        return row;
    }

    // Removes the row at another counter; where other rows refer to it, renames it
    // instead. Says which it did.
    QString removeBehind(Row& row) {
        try {
            db().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(row.table, row.codeColumn), {row.code});
            return QStringLiteral(" removed: ");
        } catch (const std::exception&) {
            renameBehind(row);
            return QStringLiteral(" renamed: ");
        }
    }
    void renameBehind(Row& row) {
        row.name += QStringLiteral(" NEW");
        db().exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(row.table, row.nameColumn, row.codeColumn),
                  {row.name, row.code});
    }
    bool exists(const Row& row) {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(row.table, row.codeColumn),
                           {row.code})
                   .toInt()
               > 0;
    }

    // Picks the row in the look-up as a user does: its name typed, the search run and the
    // row the search lists taken.
    bool pick(tt::FormDriver& driver, ui::LookupField& lookup, const Row& row) {
        lookup.clear();
        driver.type(lookup.spec().field, row.name);
        modals.setHandler([](QDialog& search) {
            tt::FormDriver dialog(search);
            dialog.press(Qt::Key_Return);
            dialog.press(Qt::Key_Return);
            return search.result();
        });
        if (lookup.searchButton() && lookup.searchButton()->isEnabled())
            lookup.searchButton()->click();
        else
            driver.press(Qt::Key_Return);
        QApplication::processEvents();
        modals.setHandler({});
        return lookup.code() == row.code;
    }
};

// Whether the text names the master in some of the windows' words for it ("Select valid
// item type" names "the type of medicine"); true for a table the windows have no words for.
bool namesMaster(const QString& text, const QString& table) {
    const QStringList words = runtime::masterWords(table).split(' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return true;
    return std::any_of(words.begin(), words.end(), [&](const QString& word) {
        return word.size() >= 3 && word != QLatin1String("the") && text.contains(word, Qt::CaseInsensitive);
    });
}
bool toldNamesMaster(const QStringList& told, const QString& table) {
    return told.isEmpty()
           || std::any_of(told.begin(), told.end(), [&](const QString& t) { return namesMaster(t, table); });
}

// A name the walk gives an entry or a row: capitals only, so that no master refuses its
// characters.
QString walkName(const char* kind, int n) {
    QString letters;
    for (int i = n + 1; i > 0; i /= 26)
        letters.prepend(QChar('A' + (i - 1) % 26));
    return QStringLiteral("WALK %1 %2").arg(QLatin1String(kind), letters);
}

}  // namespace

TEST_F(RemovedMasterWalkTest, MastersWhoseLookedUpRowIsRemovedOrRenamedTellItInTheirWords) {
    QElapsedTimer clock;
    clock.start();
    QSet<QString> found;
    QSet<QString> visited;
    int acted = 0, validEntries = 0, names = 0;
    tt::ActionJudge judge(db(), messages);
    tt::forEachProgramWindow(
        [&](const char*, const QString& window, QWidget& opened) {
            auto* form = qobject_cast<masters::MasterForm*>(&opened);
            if (!form)
                return;
            const QList<ui::LookupField*> lookups = form->findChildren<ui::LookupField*>();
            if (lookups.isEmpty())
                return;
            const masters::MasterConfig& config = form->config();
            visited << window;
            tt::FormDriver driver(opened);
            opened.show();
            QApplication::processEvents();

            // One row of each master the entry picks, kept while one of them goes.
            QList<std::optional<Row>> kept;
            for (ui::LookupField* lookup : lookups)
                kept << addRow(lookup->spec(), walkName("KEPT", names++));
            const auto entryCount = [&](const QString& entry) {
                return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(config.table, config.nameColumn),
                                   {entry})
                    .toInt();
            };
            // The boxes beyond the look-ups that the window's checks asked for.
            QHash<QWidget*, QString> filled;
            const auto fillAsked = [&] {
                for (auto f = filled.begin(); f != filled.end(); ++f) {
                    if (auto* combo = qobject_cast<QComboBox*>(f.key()))
                        combo->setCurrentIndex(f.value().toInt());
                    else if (auto* edit = qobject_cast<QLineEdit*>(f.key()))
                        edit->setText(f.value());
                }
            };
            // A new entry named `entry`, each look-up picking its kept row but the one given.
            const auto fill = [&](const QString& entry, int target, const Row* targetRow) {
                if (driver.find<QAbstractButton>(QStringLiteral("btnNew")).isEnabled())
                    driver.click(QStringLiteral("btnNew"));
                QApplication::processEvents();
                driver.type(config.nameBox, entry);
                bool picked = true;
                for (int i = 0; i < lookups.size(); ++i) {
                    const std::optional<Row> row = i == target ? std::optional<Row>(*targetRow) : kept[i];
                    if (row && lookups[i]->isEnabled() && !pick(driver, *lookups[i], *row)) {
                        std::cout << "  " << window.toStdString() << ": could not pick " << row->name.toStdString()
                                  << " in " << lookups[i]->spec().field.toStdString() << "\n";
                        picked = false;
                    }
                }
                fillAsked();
                return picked;
            };
            const auto act = [&](const QString& button, const QString& what, const Row& row) {
                const QString at = window + "|" + button + "|" + row.table + what;
                judge.begin(opened);
                if (!driver.find<QAbstractButton>(button).isEnabled()) {
                    found << at + button + " not offered";
                    return at;
                }
                driver.click(button);
                QApplication::processEvents();
                ++acted;
                found.unite(judge.findings(at));
                return at;
            };

            // A valid entry first: what a refusal below must be about.
            messages.clear();
            const QString baseline = walkName("ENTRY", names++);
            if (!fill(baseline, -1, nullptr))
                return;
            driver.click(QStringLiteral("btnSave"));
            QApplication::processEvents();
            // A box the window's checks ask for is filled as they ask, the save pressed again,
            // and the same filled in every entry after.
            for (int asked = 0; asked < 6 && entryCount(baseline) == 0; ++asked) {
                QWidget* box = opened.focusWidget();
                if (!box || !opened.isAncestorOf(box) || filled.contains(box))
                    break;
                if (auto* edit = qobject_cast<QLineEdit*>(box); edit && edit->text().isEmpty())
                    filled[box] = QStringLiteral("1");
                else if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->count() > 0)
                    filled[box] = QString::number(combo->count() - 1);
                else
                    break;
                fillAsked();
                messages.clear();
                driver.click(QStringLiteral("btnSave"));
                QApplication::processEvents();
            }
            const bool valid = entryCount(baseline) == 1;
            if (!valid) {
                std::cout << "  " << window.toStdString() << ": the walk's entry is refused: "
                          << messages.texts().join(" / ").toStdString() << "\n";
                return;
            }
            ++validEntries;

            for (int target = 0; target < lookups.size(); ++target) {
                const ui::LookupSpec& spec = lookups[target]->spec();
                if (!kept[target] || !lookups[target]->isEnabled())
                    continue;
                // The save of a new entry whose master went after it was picked.
                std::optional<Row> gone = addRow(spec, walkName("GONE", names++));
                const QString entry = walkName("ENTRY", names++);
                if (!gone || !fill(entry, target, &*gone))
                    continue;
                const QString how = removeBehind(*gone);
                const QString at = act(QStringLiteral("btnSave"), how, *gone);
                std::cout << "  " << at.toStdString() << " told: " << messages.texts().join(" / ").toStdString() << "\n";
                if (entryCount(entry) == 0) {
                    if (!toldNamesMaster(messages.texts(), spec.table))
                        found << at + "told without naming " + runtime::masterWords(spec.table);
                } else if (how == QLatin1String(" removed: ")) {
                    // Stored: then it refers to the master's row, which must be there.
                    found << at + "stored what refers to a master gone";
                }

                // A stored entry whose master is renamed: shown again with the new name,
                // saved again, and removed while the master goes.
                std::optional<Row> renamed = addRow(spec, walkName("NAMED", names++));
                const QString stored = walkName("ENTRY", names++);
                if (!renamed || !fill(stored, target, &*renamed))
                    continue;
                driver.click(QStringLiteral("btnSave"));
                QApplication::processEvents();
                if (entryCount(stored) != 1)
                    continue;
                renameBehind(*renamed);
                driver.type(QStringLiteral("txtSearch"), stored);
                driver.pickListed(config.searchListName, stored, 1);
                if (lookups[target]->code() != renamed->code
                    || lookups[target]->nameBox()->text() != renamed->name)
                {
                    found << window + "|lvwSearch|" + spec.table + " renamed: shows another name than the master's";
                    std::cout << "  " << window.toStdString() << " shows " << lookups[target]->nameBox()->text().toStdString()
                              << " for " << renamed->name.toStdString() << "\n";
                }
                act(QStringLiteral("btnSave"), QStringLiteral(" renamed: "), *renamed);
                driver.type(QStringLiteral("txtSearch"), stored);
                driver.pickListed(config.searchListName, stored, 1);
                const QString removal = removeBehind(*renamed);
                const QString deleted = act(QStringLiteral("btnDelete"), removal, *renamed);
                if (entryCount(stored) == 1 && messages.shown().empty())
                    found << deleted + "kept the entry, told nothing";
            }
        },
        true);
    const qint64 took = clock.elapsed();
    std::cout << acted << " saves and removals with masters gone, over " << validEntries << " masters, in " << took
              << " ms\n";
    EXPECT_GE(validEntries, 3) << "the masters that pick from other masters were reached with a valid entry";
    const QSet<QString> known = tt::knownFindings(QStringLiteral(TERVIAN_SAVE_WALK_KNOWN), judge.judgesStores(),
                                                  [&](const QString& k) {
                                                      return tt::isRemovedMasterFinding(k)
                                                             && visited.contains(k.section('|', 0, 0));
                                                  });
    const auto [fresh, mended] = tt::compareWithKnown(found, known);
    EXPECT_EQ(fresh, QStringList()) << "found:\n" << fresh.join('\n').toStdString();
    EXPECT_EQ(mended, QStringList()) << "no longer found: take these off save-walk-known.txt\n"
                                     << mended.join('\n').toStdString();
}

namespace {

// One master a document refers to: its row by table, code column and code, and the
// column that names it.
struct MasterRef {
    const char* table;
    const char* codeColumn;
    qint32 code;
    const char* nameColumn;
};

// A document window with a valid entry made by hand: the masters seeded, the entry
// filled by control names, the save pressed; what refers to which master, and the table
// whose rows count the stored entries.
struct Recipe {
    const char* window;
    std::function<void()> registerForms;
    std::function<void(db::Database&)> seed;
    std::function<void(tt::FormDriver&, tt::ScriptedModals&)> fill;
    int saveKey;  // 0: the Save button is clicked
    const char* entryTable;
    std::vector<MasterRef> masters;
    // Shows the first entry saved again, ready for its removal; none where the window
    // removes nothing.
    std::function<void(tt::FormDriver&, tt::ScriptedModals&)> reopen;
};

// The amount typed key by key into the grid's cell, as a user types it, and left with Enter.
void typeInCell(tt::FormDriver& driver, const char* gridName, int row, int column, const QString& amount) {
    auto& grid = driver.find<ui::EntryGrid>(gridName);
    grid.moveTo(row, column);
    QApplication::processEvents();
    for (const QChar c : amount)
        QTest::keyClicks(driver.focused(), QString(c));
    driver.press(Qt::Key_Return);
    QApplication::processEvents();
}
// The next modal search lists rows in `list`; the row whose first cell is `first` is taken.
void pickNext(tt::ScriptedModals& modals, const char* list, const QString& first) {
    modals.setHandler([list, first](QDialog& window) {
        tt::FormDriver dialog(window);
        auto& rows = dialog.find<QTreeWidget>(list);
        for (int i = 0; i < rows.topLevelItemCount(); ++i)
            if (rows.topLevelItem(i)->text(0) == first)
                rows.setCurrentItem(rows.topLevelItem(i));
        rows.setFocus();
        dialog.press(Qt::Key_Return);
        return window.result();
    });
}

// A click on the list's row whose first cell is `first`, as a user picks a saved entry.
void clickListed(tt::FormDriver& driver, const char* list, const QString& first) {
    auto& rows = driver.find<QTreeWidget>(list);
    for (int i = 0; i < rows.topLevelItemCount(); ++i)
        if (rows.topLevelItem(i)->text(0) == first) {
            rows.scrollToItem(rows.topLevelItem(i));
            QTest::mouseClick(rows.viewport(), Qt::LeftButton, {}, rows.visualItemRect(rows.topLevelItem(i)).center());
            QApplication::processEvents();
            return;
        }
}

// The patient's bill by its code typed, and service 1 picked on its first line with the
// number or amount its charge type asks for.
void billService(tt::FormDriver& driver, tt::ScriptedModals& modals, const QString& patient, int serviceColumn,
                 const QString& value) {
    driver.type("txtcode", patient);
    driver.press(Qt::Key_Return);
    QApplication::processEvents();
    pickNext(modals, "lstSearch", "1");
    auto& grid = driver.find<ui::EntryGrid>("sprDetails");
    grid.moveTo(0, serviceColumn);
    driver.press(Qt::Key_Return);
    modals.setHandler({});
    typeInCell(driver, "sprDetails", 0, grid.currentColumn(), value);
}

// Patient 21 admitted on the working date under doctor 4 into bed G1 of the general ward.
void seedStay(db::Database& db) {
    runtime::Create_DefaultMasters();
    db.exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (4, 'DR. RAO')");
    db.exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Age, Gender, Activeflag, Areacode, "
            "Occupationcode, Father_SpouseOccupation, BloodGroupCode) VALUES "
            "(21, 'ASHA', '34', 'Female', 1, NULL, NULL, NULL, NULL)");
    db.exec("INSERT INTO IP_Wardsetup (Wardcode, Wardname) VALUES (1, 'GENERAL')");
    db.exec("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode, Bed_Charge, Dr_Charge, Nursing_Charge, "
            "Service_Charge, Amenities_Charge) VALUES (1, 'G1', 1, 500, 100, 50, 0, 0)");
    ip::AdmissionEntry entry;
    entry.patientCode = 21;
    entry.patientName = QStringLiteral("ASHA");
    entry.doctorCode = 4;
    entry.bedCode = 1;
    entry.admittedAt = QDateTime(QDate::fromString(runtime::loginContext().ShiftDate, "dd/MM/yyyy"), {9, 0});
    ip::StayRecords::admit(entry);
}

// The stay of seedStay billed finally with what it gathers, its bank's ledger 60 in the
// bank group.
void seedFinalBill(db::Database& db) {
    seedStay(db);
    db.exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode, OP_Type, OP_Balance, Activeflag) "
            "VALUES (60, 'CANARA BANK', 1, 'Dr.', 0, 1)");
    ip::FinalBill bill;
    bill.patientCode = 21;
    bill.bedCode = 1;
    bill.ipNo = db.scalar("SELECT IPNo FROM IP_Admission WHERE PatientCode = 21").toString();
    bill.lines = ip::gatherStay(bill.ipNo, true, ip::GatheringHost::FinalBill);
    ip::Save_NewFinalBill(bill);
}

const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> all = {
        {"frmSales", pharma::registerPharmacyForms,
         [](db::Database& db) {
             db.exec("INSERT INTO Phma_Tax (Taxcode, TaxDescription, TaxPercentage) VALUES (1, 'VAT 5', 5)");
             db.exec("INSERT INTO Phma_Item (Itemcode, Itemname, Taxcode, Rack, Shelf, Box) VALUES "
                     "(1, 'PARACETAMOL 500', 1, 'R1', 'S2', 'B3')");
             db.exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername) VALUES (1, 'MEDS')");
             db.exec("INSERT INTO Phtr_Stock (StockCode, Itemcode, SupplierCode, Batch, Qty, MRP, Expirydate) "
                     "VALUES (1, 1, 1, 'P1', 100, 10, ?)",
                     {QDate::currentDate().addYears(1)});
         },
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             driver.type("txtItemName", "para");
             driver.press(Qt::Key_Return);
             driver.press(Qt::Key_Return);
             driver.type("txtQty", "2");
             driver.press(Qt::Key_Return);
             driver.press(Qt::Key_Return);
             driver.type("Txt_Pat_Name", "WALK IN");
         },
         Qt::Key_F10, "Phtr_Sales",
         {{"Phma_Item", "Itemcode", 1, "Itemname"},
          {"Phtr_Stock", "StockCode", 1, "Batch"},
          {"Phma_Tax", "Taxcode", 1, "TaxDescription"},
          {"Phma_Supplier", "Suppliercode", 1, "Suppliername"}},
         {}},
        // A cash purchase of ten packs from the default supplier.
        {"frmPurchase", pharma::registerPharmacyForms,
         [](db::Database& db) {
             db.exec("INSERT INTO Phma_Tax (Taxcode, TaxDescription, TaxPercentage) VALUES (1, 'VAT 5', 5)");
             db.exec("INSERT INTO Phma_Item (Itemcode, Itemname, Taxcode, Rack, Shelf, Box) VALUES "
                     "(1, 'PARACETAMOL 500', 1, 'R1', 'S2', 'B3')");
             db.exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, OP_Type, OP_Balance, Activeflag) "
                     "VALUES (70, 'MEDS', 'Cr.', 0, 1)");
             db.exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername, Ledgercode, Isdefault) "
                     "VALUES (1, 'MEDS', 70, 1)");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             driver.find<QComboBox>("cboPayment").setCurrentIndex(0);
             driver.focus("cboPayment");
             driver.press(Qt::Key_Return);
             driver.type("txtDrug", "PARA");
             driver.press(Qt::Key_Return);
             auto& drugs = driver.find<QTreeWidget>("lvwDrug");
             if (drugs.topLevelItemCount() > 0)
                 drugs.setCurrentItem(drugs.topLevelItem(0));
             driver.press(Qt::Key_Return);
             QApplication::processEvents();
             const auto put = [&](const char* name, const QString& text) { driver.find<QLineEdit>(name).setText(text); };
             put("txtBatch", "B1");
             driver.find<QDateEdit>("dtpExpiry").setDate(QDate::currentDate().addYears(1));
             put("txtPack", "10");
             put("txtPRate", "20");
             put("txtMRP", "30");
             put("txtRQty", "10");
             put("txtOVAT", "5");
             driver.click("cmdAdd");
             put("txtInvoiceNo", "WALK-1");
             put("txtInvoiceAmt", driver.find<QLineEdit>("txtNetAmount").text());
         },
         Qt::Key_F10, "Phtr_PurchaseMaster",
         {{"Phma_Supplier", "Suppliercode", 1, "Suppliername"}, {"Phma_Item", "Itemcode", 1, "Itemname"}},
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             if (auto* form = qobject_cast<pharma::frmPurchase*>(driver.find<QWidget>("txtDrug").window()))
                 form->showPurchase(1, 1, runtime::loginContext().YearCode);
         }},
        // A cheque receipt of 60.00 on a credit bill, through the default bank.
        {"frmReceipt", pharma::registerPharmacyForms,
         [](db::Database& db) {
             db.exec("INSERT INTO Phtr_Sales (Companycode, Yearcode, SalesCode, Patienttype, IPno, PatientName, NetAmt, "
                     "AmountReceived, DueAmt, DueReceived, Active, Billdate, SalesType) VALUES "
                     "(1, 1, 1, 'General', '', 'ELISE', 130, 0, 130, 0, 1, ?, 'Credit')",
                     {QDateTime(QDate::currentDate(), {9, 0})});
             db.exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode, OP_Type, OP_Balance, Activeflag) "
                     "VALUES (60, 'STATE BANK A/C', 1, 'Dr.', 0, 1)");
             db.exec("INSERT INTO Phma_Bank (Bankcode, Bankname, Accountnumber, IsDefault, Ledgercode) VALUES "
                     "(1, 'STATE BANK', '1234', 1, 60)");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             pickNext(modals, "lvwDetails", "1");
             driver.focus("txtCustomername");
             driver.press(Qt::Key_Return);
             modals.setHandler({});
             driver.find<QComboBox>("cboPaymode").setCurrentIndex(1);
             driver.type("txtChequeno", "4412");
             typeInCell(driver, "spDetails", 0, pharma::frmReceipt::Column::PayAmount, "60");
         },
         Qt::Key_F10, "Phtr_ReceiptMaster", {{"Phma_Bank", "Bankcode", 1, "Bankname"}}, {}},
        // A cheque payment of 700.00 on a supplier's credit purchase, through the default bank.
        {"frmPayment", pharma::registerPharmacyForms,
         [](db::Database& db) {
             db.exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode, OP_Type, OP_Balance, Activeflag) VALUES "
                     "(70, 'MEDS', 26, 'Cr.', 0, 1), (60, 'CANARA BANK', 1, 'Dr.', 0, 1)");
             db.exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername, Ledgercode) VALUES (1, 'MEDS', 70)");
             db.exec("INSERT INTO Phma_Bank (Bankcode, Bankname, Accountnumber, IsDefault, Ledgercode) VALUES "
                     "(1, 'CANARA BANK', '0042', 1, 60)");
             db.exec("INSERT INTO Phtr_PurchaseMaster (Companycode, Yearcode, Purchaseno, Invoiceno, Invoicedt, "
                     "Entrydate, Suppliercode, Netamount, Paystatus, Activeflag) VALUES (1, 1, 5, 'D-5', ?, ?, 1, 1000, 1, 1)",
                     {QDate::currentDate(), QDate::currentDate()});
         },
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             driver.find<QComboBox>("cboPaymode").setCurrentText("Cheque");
             pickNext(modals, "lstSearch", "1");
             driver.type("txtSuppliername", "ME");
             driver.press(Qt::Key_Return);
             QApplication::processEvents();
             modals.setHandler({});
             driver.type("txtChequeno", "4412");
             typeInCell(driver, "spDetails", 0, pharma::PaymentColumn::PayAmount, "700");
         },
         Qt::Key_F10, "Phtr_Paymentmaster",
         {{"Phma_Bank", "Bankcode", 1, "Bankname"}, {"Phma_Supplier", "Suppliercode", 1, "Suppliername"}},
         {}},
        // A cash bill of one consultation for a visit of the working date.
        {"frmOPBilling", op::registerOpForms,
         [](db::Database& db) {
             db.exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (3, 'DR. MEENA')");
             db.exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Age, Gender, Activeflag, Areacode, "
                     "Occupationcode, Father_SpouseOccupation, BloodGroupCode) VALUES "
                     "(11, 'ASHA', '34', 'Female', 1, NULL, NULL, NULL, NULL)");
             db.exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode, Regndate, Doctorcode) "
                     "VALUES (1, 1, 1, 11, ?, 3)",
                     {QDate::fromString(runtime::loginContext().ShiftDate, "dd/MM/yyyy")});
             db.exec("INSERT INTO Gen_Charges (Chargescode, ChargesDesc, ChargesType, Chargesnature, ChargesAmount, "
                     "MinRange, MaxRange) VALUES (1, 'CONSULTATION', 'Fixed', 'OP', 300, 0, 0)");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             billService(driver, modals, "11", op::BillColumn::Service, "1");
             driver.type("txtAmountRec", "300");
         },
         Qt::Key_F10, "OP_Billing",
         {{"Gen_Doctor", "Doctorcode", 3, "Doctorname"}, {"Gen_Charges", "Chargescode", 1, "ChargesDesc"}},
         [](tt::FormDriver& driver, tt::ScriptedModals&) { clickListed(driver, "lvwSearch", "1"); }},
        // A charge bill of one dressing for a stay admitted on the working date.
        {"frmIPChargesEntry", ip::registerIpForms,
         [](db::Database& db) {
             seedStay(db);
             db.exec("INSERT INTO Gen_Charges (Chargescode, ChargesDesc, ChargesType, Chargesnature, ChargesAmount, "
                     "MinRange, MaxRange) VALUES (1, 'DRESSING', 'Fixed', 'IP', 100, 0, 0)");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             billService(driver, modals, "21", ip::ChargeColumn::Service, "2");
         },
         Qt::Key_F10, "IP_Charges",
         {{"Gen_Charges", "Chargescode", 1, "ChargesDesc"}, {"Gen_Doctor", "Doctorcode", 4, "Doctorname"}},
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             modals.setHandler(tt::wizardPicking("1"));
             driver.click("btnSearch");
         }},
        // The admission of a patient registered on the working date into a ward's bed.
        {"FrmIPAdmission", ip::registerIpForms,
         [](db::Database& db) {
             runtime::Create_DefaultMasters();
             db.exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (4, 'DR. RAO')");
             db.exec("INSERT INTO IP_Wardsetup (Wardcode, Wardname) VALUES (1, 'GENERAL')");
             db.exec("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode) VALUES (1, 'G1', 1)");
             db.exec("INSERT INTO Gen_Patient (Patientcode, Patientname) VALUES (11, 'PATIENT 11')");
             db.exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode, Regndate, Doctorcode) "
                     "VALUES (1, 1, 11, 11, ?, 4)",
                     {QDate::fromString(runtime::loginContext().ShiftDate, "dd/MM/yyyy")});
         },
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             driver.type("TxtPatientID", "11");
             driver.focus("TxtPatientID");
             driver.press(Qt::Key_Return);
             for (ui::LookupField* lookup : driver.find<QWidget>("TxtPatientID").window()->findChildren<ui::LookupField*>()) {
                 if (lookup->spec().field == QLatin1String("txtWard"))
                     lookup->setValue(1, QStringLiteral("GENERAL"));
                 if (lookup->spec().field == QLatin1String("txtBed"))
                     lookup->setValue(1, QStringLiteral("G1"));
             }
         },
         0, "IP_Admission",
         {{"Gen_Doctor", "Doctorcode", 4, "Doctorname"},
          {"IP_Wardsetup", "Wardcode", 1, "Wardname"},
          {"IP_BedSetup", "Bedcode", 1, "Bednumber"}},
         {}},
        // A laboratory invoice of one glucose test for a patient typed in full, referred by
        // the default doctor.
        {"frmInvoice",
         [] {
             lab::labContext().StandAloneLab = true;
             lab::labContext().CreatedByText = "3";
             lab::registerLabForms(lab::Edition::StandAlone);
         },
         [](db::Database& db) {
             runtime::Create_DefaultMasters();
             db.exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname, Isdefault) VALUES (4, 'DR. RAO', 1)");
             db.exec("INSERT INTO LAB_depart (DeptCode, DeptName, DeptType) VALUES (1, 'BIOCHEMISTRY', 1)");
             db.exec("INSERT INTO LAB_SAMPLE (SampleCode, SampleName) VALUES (1, 'BLOOD')");
             db.exec("INSERT INTO LAB_TestMaster (TestCode, TestName, Rate1, Rate2, DeptNo, SampleNo, Activeflag) "
                     "VALUES (10, 'Glucose', 100, 120, 1, 1, 1)");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             auto* form = qobject_cast<lab::frmInvoice*>(driver.find<QWidget>("txtage").window());
             driver.find<QLineEdit>("txtpatientname").setText(QStringLiteral("ANAND"));
             driver.type("txtage", "30");
             driver.find<QComboBox>("cbosex").setCurrentText("Male");
             auto& grid = driver.find<ui::EntryGrid>("fpsInvoiceGrid");
             using Col = lab::frmInvoice::Column;
             grid.setText(0, Col::TestName, QStringLiteral("Glucose"));
             grid.setNumber(0, Col::Dept, 1);
             grid.setNumber(0, Col::Sample, 1);
             grid.setNumber(0, Col::Test, 10);
             grid.setMoney(0, Col::Rate1, db::Money::fromString("100"));
             grid.setMoney(0, Col::Rate, db::Money::fromString("100"));
             grid.setNumber(0, Col::Qty, 1);
             driver.type("txtRecdAmt", "100");
             if (form)
                 form->calculateTotalValue();
         },
         0, "LABInvoice",
         {{"LAB_TestMaster", "TestCode", 10, "TestName"}, {"Gen_Doctor", "Doctorcode", 4, "Doctorname"}},
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             if (auto* form = qobject_cast<lab::frmInvoice*>(driver.find<QWidget>("txtage").window()))
                 form->showInvoice(1);
         }},
        // 150.00 collected on an out-patient bill that owes 400.00.
        {"frmOPDue", op::registerOpForms,
         [](db::Database& db) {
             db.exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (3, 'DR. MEENA')");
             db.exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Age, Gender, Activeflag, Areacode, "
                     "Occupationcode, Father_SpouseOccupation, BloodGroupCode) VALUES "
                     "(11, 'ASHA', '34', 'Female', 1, NULL, NULL, NULL, NULL)");
             db.exec("INSERT INTO OP_Billing (CompanyCode, Yearcode, Billno, Billdate, Patientcode, Doctorcode, TotalAmt, "
                     "NetAmount, AmountRecvd, DueRecvd, Activeflag) VALUES (1, 1, 7, ?, 11, 3, 1000, 1000, 600, 0, 1)",
                     {QDate::currentDate()});
         },
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             modals.setHandler(tt::wizardPicking("7"));
             driver.focus("txtBillno");
             driver.press(Qt::Key_F2);
             modals.setHandler({});
             driver.type("txtAmtRec", "150");
         },
         Qt::Key_F10, "OP_BillDueColl",
         {{"Gen_Patient", "Patientcode", 11, "Patientname"}},
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             modals.setHandler(tt::wizardPicking("1"));
             driver.press(Qt::Key_F7);
         }},
        // A cash advance of 1000.00 for the stay.
        {"frmIPReceipt", ip::registerIpForms, seedStay,
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             driver.type("txtcode", "21");
             driver.press(Qt::Key_Return);
             QApplication::processEvents();
             driver.find<QComboBox>("cboPaytype").setCurrentText("Cash");
             driver.type("txtAmountRec", "1000");
         },
         Qt::Key_F10, "IP_Receipt", {{"Gen_Patient", "Patientcode", 21, "Patientname"}},
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             modals.setHandler(tt::wizardPicking("1"));
             driver.click("btnSearch");
         }},
        // A new batch of a drug in the opening stock, from a supplier.
        {"frmOpeningStock", pharma::registerPharmacyForms,
         [](db::Database& db) {
             db.exec("INSERT INTO Phma_Tax (Taxcode, TaxDescription, TaxPercentage) VALUES (1, 'VAT 5', 5)");
             db.exec("INSERT INTO Phma_Generic (Genericcode, Genericname) VALUES (1, 'PARACETAMOL')");
             db.exec("INSERT INTO Phma_Manufacturer (Manufacturercode, Manufacturername) VALUES (1, 'ACME LABS')");
             db.exec("INSERT INTO Phma_TypeofMedicine (typecode, typename) VALUES (1, 'TABLET')");
             db.exec("INSERT INTO Phma_Item (Itemcode, Itemname, Taxcode, Typecode, Genericcode, Manufacturercode, "
                     "ScheduledLevel, Reorderlevel) VALUES (1, 'PARACETAMOL 500', 1, 1, 1, 1, 2, 10)");
             db.exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername) VALUES (1, 'MEDS')");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             pickNext(modals, "lstSearch", "1");
             driver.type("txtDrugname", "PARA");
             driver.press(Qt::Key_Return);
             QApplication::processEvents();
             namespace Col = pharma::OpeningColumn;
             auto& grid = driver.find<ui::EntryGrid>("spDetails");
             grid.setText(0, Col::Supplier, "ME");
             grid.moveTo(0, Col::Supplier);
             driver.press(Qt::Key_Return);
             QApplication::processEvents();
             modals.setHandler({});
             grid.setText(0, Col::Batch, "O1");
             grid.setText(0, Col::Expiry, QDate::currentDate().addYears(1).toString("dd/MM/yyyy"));
             grid.setText(0, Col::Qty, "5");
             grid.setText(0, Col::Mrp, "10.00");
         },
         Qt::Key_F10, "Phtr_Stock",
         {{"Phma_Item", "Itemcode", 1, "Itemname"}, {"Phma_Supplier", "Suppliercode", 1, "Suppliername"}}, {}},
        // 15 units of a cash purchase's batch sent back to its supplier.
        {"frmPurchaseRet", pharma::registerPharmacyForms,
         [](db::Database& db) {
             db.exec("INSERT INTO Phma_Tax (Taxcode, TaxDescription, TaxPercentage) VALUES (1, 'VAT 5', 5)");
             db.exec("INSERT INTO Phma_Item (Itemcode, Itemname, Taxcode, Rack, Shelf, Box) VALUES "
                     "(1, 'PARACETAMOL 500', 1, 'R1', 'S2', 'B3')");
             db.exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername) VALUES (1, 'MEDS')");
             pharma::PurchaseLine line;
             line.itemCode = 1;
             line.batch = QStringLiteral("B1");
             line.expiryDate = QDate::currentDate().addYears(2);
             line.packing = 10;
             line.receivedQty = 10;
             line.purchaseRate = db::Money::fromString("20");
             line.mrp = db::Money::fromString("40");
             line.inputVat = db::Money::fromString("5");
             pharma::Purchase purchase;
             purchase.paymentType = QStringLiteral("Cash");
             purchase.supplierCode = 1;
             purchase.invoiceNo = QStringLiteral("INV-9");
             purchase.invoiceDate = purchase.dueDate = QDate::currentDate();
             purchase.lines = {line};
             pharma::Save_NewPurchase(purchase);
         },
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             modals.setHandler([](QDialog& window) {
                 if (window.objectName() != QLatin1String("frmSearchPRet"))
                     return int(QDialog::Rejected);
                 tt::FormDriver dialog(window);
                 dialog.type("txtPurchaseno", "1");
                 auto& list = dialog.find<QTreeWidget>("lvwDetails");
                 if (list.topLevelItemCount() > 0)
                     list.setCurrentItem(list.topLevelItem(0));
                 dialog.focus("lvwDetails");
                 dialog.press(Qt::Key_Return);
                 return window.result();
             });
             driver.click("btnNew");
             modals.setHandler({});
             typeInCell(driver, "spDetails", 0, pharma::frmPurchaseRet::RetQty, "15");
         },
         Qt::Key_F10, "Phtr_PurchaseReturnMaster",
         {{"Phma_Supplier", "Suppliercode", 1, "Suppliername"},
          {"Phma_Item", "Itemcode", 1, "Itemname"},
          {"Phtr_Stock", "StockCode", 1, "Batch"}},
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             modals.setHandler(tt::wizardPicking("1"));
             driver.click("btnSearch");
         }},
        // Two units of a batch brought back without a bill.
        {"frmSalesRet", pharma::registerPharmacyForms,
         [](db::Database& db) {
             db.exec("INSERT INTO Phma_property (Propertyname, Propertyvalue) VALUES "
                     "('Patient type', 'IP,OP,General'), ('Default Patient type', 'General')");
             db.exec("INSERT INTO Phma_Tax (Taxcode, TaxDescription, TaxPercentage) VALUES (1, 'VAT 5', 5)");
             db.exec("INSERT INTO Phma_Item (Itemcode, Itemname, Taxcode, Rack, Shelf, Box) VALUES "
                     "(1, 'PARACETAMOL 500', 1, 'R1', 'S2', 'B3')");
             db.exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername) VALUES (1, 'MEDS')");
             db.exec("INSERT INTO Phtr_Stock (StockCode, Itemcode, SupplierCode, Batch, Qty, MRP, Expirydate) "
                     "VALUES (1, 1, 1, 'P1', 20, 10, ?)",
                     {QDate::currentDate().addYears(1)});
         },
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             driver.click("btnNew");
             driver.type("txtItemName", "para");
             driver.press(Qt::Key_Down);
             auto& list = driver.find<QTreeWidget>("lstDrugs");
             if (list.topLevelItemCount() > 0)
                 list.setCurrentItem(list.topLevelItem(0));
             driver.press(Qt::Key_Return);
             driver.type("txtQty", "2");
             driver.press(Qt::Key_Return);
             QApplication::processEvents();
             driver.type("Txt_Pat_Name", "WALK IN");
         },
         0, "Phtr_SalesReturnMaster",
         {{"Phma_Item", "Itemcode", 1, "Itemname"}, {"Phtr_Stock", "StockCode", 1, "Batch"}}, {}},
        // A new patient registered with the default title, area, doctor, department,
        // occupation and blood group.
        {"FrmRegistration", op::registerOpForms,
         [](db::Database& db) {
             runtime::Get_RegConfig();
             runtime::Create_DefaultMasters();
             registration::setRegistrationMode(false, false, false);
             for (const char* sql : {
                      "INSERT INTO Gen_Title (Titlecode, Titledesc, IsDefault) VALUES (1, 'Mrs.', 0), (2, 'Mr.', 1)",
                      "INSERT INTO Gen_State (Statecode, Statename) VALUES (1, 'KERALA')",
                      "INSERT INTO Gen_City (Citycode, Cityname, Telephonecode, Statecode) VALUES (1, 'PALAKKAD', "
                      "'0491', 1)",
                      "INSERT INTO Gen_Area (Areacode, Areaname, Pincode, Citycode, IsDefault) VALUES (1, "
                      "'OLAVAKKODE', '678002', 1, 1)",
                      "INSERT INTO Gen_BloodGroup (BloodGroupcode, BloodGroupDesc, IsDefault) VALUES (1, 'O+', 1)",
                      "INSERT INTO Gen_Occupation (Occupationcode, Occupation, IsDefault) VALUES (1, 'FARMER', 1)",
                      "INSERT INTO Gen_Doctor (Doctorcode, Doctorname, IsDefault) VALUES (1, 'DR. MENON', 1)",
                      "INSERT INTO Gen_DrDept (DrDeptcode, DrDeptname) VALUES (1, 'GENERAL MEDICINE')",
                      "INSERT INTO Gen_Doctor_Dept (Doctorcode, DrDeptcode, Activeflag) VALUES (1, 1, 1)",
                  })
                 db.exec(QString::fromLatin1(sql));
         },
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             driver.type("TxtFirstName", "LAKSHMI");
             driver.type("TxtAge", "30");
             driver.focus("CboMarital");
         },
         Qt::Key_F10, "Gen_Patient",
         {{"Gen_Title", "Titlecode", 2, "Titledesc"},
          {"Gen_Area", "Areacode", 1, "Areaname"},
          {"Gen_Doctor", "Doctorcode", 1, "Doctorname"},
          {"Gen_DrDept", "DrDeptcode", 1, "DrDeptname"},
          {"Gen_Occupation", "Occupationcode", 1, "Occupation"},
          {"Gen_BloodGroup", "BloodGroupcode", 1, "BloodGroupDesc"}},
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             modals.setHandler(tt::wizardPicking("1"));
             driver.press(Qt::Key_F7);
         }},
        // A prescription of one drug for a patient's visit of the working date, under the
        // visit's doctor.
        {"frmPrescription", op::registerOpForms,
         [](db::Database& db) {
             db.exec("INSERT INTO Phma_Generic (Genericcode, Genericname) VALUES (1, 'PARACETAMOL')");
             db.exec("INSERT INTO Phma_Item (Itemcode, Itemname, Genericcode) VALUES (1, 'PCM 500', 1)");
             db.exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (4, 'DR. RAO')");
             db.exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Age, Gender, Activeflag, Areacode, "
                     "Occupationcode, Father_SpouseOccupation, BloodGroupCode) VALUES "
                     "(11, 'ASHA', '34', 'Female', 1, NULL, NULL, NULL, NULL)");
             db.exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode, Regndate, Doctorcode) "
                     "VALUES (1, 1, 1, 11, ?, 4)",
                     {QDate::fromString(runtime::loginContext().ShiftDate, "dd/MM/yyyy")});
         },
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             pickNext(modals, "lstSearch", "11");
             driver.focus("txtPatientname");
             driver.press(Qt::Key_Return);
             modals.setHandler({});
             namespace Col = op::DrugColumn;
             auto& grid = driver.find<ui::EntryGrid>("sprDetails");
             grid.setText(0, Col::GenericCode, "1");
             grid.setText(0, Col::Generic, "PARACETAMOL");
             grid.setText(0, Col::ItemCode, "1");
             grid.setText(0, Col::Item, "PCM 500");
             grid.setText(0, Col::Qty, "5");
             grid.setText(0, Col::Days, "3");
         },
         Qt::Key_F10, "Phma_Prescription",
         {{"Gen_Patient", "Patientcode", 11, "Patientname"},
          {"Gen_Doctor", "Doctorcode", 4, "Doctorname"},
          {"Phma_Item", "Itemcode", 1, "Itemname"}},
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             if (auto* form = qobject_cast<op::frmPrescription*>(driver.find<QWidget>("txtPatientname").window()))
                 form->fnDisplayDetails(1);
         }},
        // The final bill of a stay admitted on the working date, with one service typed
        // below the lines the stay gathers.
        {"frmIPFinalBill", ip::registerIpForms,
         [](db::Database& db) {
             seedStay(db);
             db.exec("INSERT INTO Gen_Charges (Chargescode, ChargesDesc, ChargesType, Chargesnature, ChargesAmount, "
                     "MinRange, MaxRange) VALUES (7, 'PHYSIOTHERAPY', 'Fixed', 'IP', 200, 0, 0)");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             driver.type("txtcode", "21");
             driver.press(Qt::Key_Return);
             QApplication::processEvents();
             auto& grid = driver.find<ui::EntryGrid>("sprDetails");
             int blank = 0;
             while (blank < grid.rowCount() && !grid.text(blank, ip::BillColumn::Description).isEmpty())
                 ++blank;
             pickNext(modals, "lstSearch", "7");
             grid.moveTo(blank, ip::BillColumn::Description);
             driver.press(Qt::Key_Return);
             QApplication::processEvents();
             modals.setHandler({});
         },
         Qt::Key_F10, "IP_FinalBill",
         {{"Gen_Charges", "Chargescode", 7, "ChargesDesc"},
          {"IP_BedSetup", "Bedcode", 1, "Bednumber"},
          {"Gen_Patient", "Patientcode", 21, "Patientname"}},
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             modals.setHandler(tt::wizardPicking("1"));
             driver.click("btnSearch");
         }},
        // The stay moved from the general ward's G1 to the ICU's I1 the day after its
        // admission.
        {"frmIPBedTransfer", ip::registerIpForms,
         [](db::Database& db) {
             seedStay(db);
             db.exec("INSERT INTO IP_Wardsetup (Wardcode, Wardname) VALUES (2, 'ICU')");
             db.exec("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode) VALUES (2, 'I1', 2)");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             driver.type("txtcode", "21");
             driver.focus("txtcode");
             driver.press(Qt::Key_Return);
             for (ui::LookupField* lookup : driver.find<QWidget>("txtcode").window()->findChildren<ui::LookupField*>()) {
                 if (lookup->spec().field == QLatin1String("txtWardnew"))
                     lookup->setValue(2, QStringLiteral("ICU"));
                 if (lookup->spec().field == QLatin1String("txtBednew"))
                     lookup->setValue(2, QStringLiteral("I1"));
             }
             driver.find<QDateEdit>("dtpTrDate")
                 .setDate(QDate::fromString(runtime::loginContext().ShiftDate, "dd/MM/yyyy").addDays(1));
             driver.find<QTimeEdit>("dtpTrTime").setTime(QTime(10, 0));
         },
         0, "IP_BedTransfer",
         {{"IP_Wardsetup", "Wardcode", 2, "Wardname"}, {"IP_BedSetup", "Bedcode", 2, "Bednumber"}},
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             driver.type("txtcode", "21");
             driver.focus("txtcode");
             driver.press(Qt::Key_Return);
         }},
        // The one slot of a doctor's visiting hours two days ahead.
        {"frmGenerateApp", op::registerOpForms,
         [](db::Database& db) {
             db.exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname, Slottime) VALUES (7, 'DR. ANITA', '30 Mins')");
             for (int day = 1; day <= 7; ++day)
                 db.exec("INSERT INTO Gen_DrVisitingdays (Doctorcode, Sno, Visitingdays, VisitFrom, VisitTo) VALUES "
                         "(7, ?, ?, '10:00:00', '10:30:00')",
                         {day, day});
         },
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             if (auto* doctor = driver.find<QWidget>("dtpFrom").window()->findChild<ui::LookupField*>())
                 doctor->setValue(7, QStringLiteral("DR. ANITA"));
             const QDate day = QDate::currentDate().addDays(2);
             driver.find<QDateEdit>("dtpFrom").setDate(day);
             driver.find<QDateEdit>("dtpTo").setDate(day);
         },
         Qt::Key_F5, "Gen_Appointment", {{"Gen_Doctor", "Doctorcode", 7, "Doctorname"}}, {}},
        // A cheque of 100.00 collected on the stay's final bill, through the bank's ledger.
        {"frmIPFinalBillCollection", ip::registerIpForms, seedFinalBill,
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             modals.setHandler(tt::wizardPicking("1"));
             driver.click("cmdPatientcode");
             modals.setHandler({});
             driver.find<QComboBox>("cboPaytype").setCurrentIndex(1);
             driver.type("txtCard_Chqno", "4412");
             driver.type("txtOtherinfo", "CANARA BANK");
             driver.type("txtAmountRec", "100");
         },
         Qt::Key_F10, "Acc_Voucher", {{"Acc_Ledger", "Ledgercode", 60, "Ledgername"}},
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             modals.setHandler(tt::wizardPicking("1"));
             driver.click("btnSearch");
         }},
        // A cheque of 50.00 taken later on what the collection of the final bill left due.
        {"frmIPFinalBillDue", ip::registerIpForms,
         [](db::Database& db) {
             seedFinalBill(db);
             ip::FinalBillCollection collection;
             collection.billNo = 1;
             collection.ipNo = db.scalar("SELECT IPNo FROM IP_Admission WHERE PatientCode = 21").toString();
             collection.amountReceived = db::Money::fromString("100");
             ip::Save_Collection(collection);
         },
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             modals.setHandler(tt::wizardPicking("1"));
             driver.click("cmdPatientcode");
             modals.setHandler({});
             driver.find<QComboBox>("cboPaymode").setCurrentIndex(1);
             driver.type("txtBank", "CANARA BANK");
             driver.type("txtChqdate", QDate::currentDate().toString("dd/MM/yyyy"));
             driver.type("txtChqno", "4412");
             driver.type("txtAmtRec", "50");
         },
         Qt::Key_F10, "IP_FinalBillDueColl", {{"Acc_Ledger", "Ledgercode", 60, "Ledgername"}},
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             modals.setHandler(tt::wizardPicking("1"));
             driver.click("btnSearch");
         }},
        // The glucose result of a laboratory invoice of the year, entered as a number.
        {"frmResultEntry",
         [] {
             lab::labContext().StandAloneLab = true;
             lab::labContext().CreatedByText = "3";
             lab::registerLabForms(lab::Edition::StandAlone);
         },
         [](db::Database& db) {
             runtime::Create_DefaultMasters();
             db.exec("INSERT INTO LAB_depart (DeptCode, DeptName, DeptType) VALUES (1, 'BIOCHEMISTRY', 1)");
             db.exec("INSERT INTO LAB_SAMPLE (SampleCode, SampleName) VALUES (1, 'BLOOD')");
             db.exec("INSERT INTO LAB_TestMaster (TestCode, TestName, Rate1, Rate2, DeptNo, SampleNo, Activeflag, "
                     "InputType, MinValue, MaxValue, Fldlength, normalvalue) VALUES (10, 'Glucose', 100, 120, 1, 1, 1, "
                     "'Only Numbers', 10, 20, 10, '10 - 20 mg/dl')");
             db.exec("INSERT INTO LABInvoice (CompanyCode, Yearcode, InvoiceNo, SortInvoiceNo, InvoiceDate, PatientID, "
                     "Salutation1, PatientName, PatientAGE, PatientSex, DoctorName, MobileNo, LabCode, Activeflag) "
                     "VALUES (1, 1, 7, 7, ?, 5, 'Mr.', 'ANAND RAO', '40', 'Male', 'DR RAO', '9876543210', 0, 1)",
                     {QDate::currentDate()});
             db.exec("INSERT INTO labInvoiceDtl (CompanyCode, YearCode, InvoiceNo, Testcode, SampleNo, DeptNo, "
                     "Activeflag, IsResultEntered, Invoice_line_no, remarks) VALUES (1, 1, 7, 10, 1, 1, 1, 0, 1, '')");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             modals.setHandler([](QDialog& window) {
                 if (window.objectName() != QLatin1String("frmResultEnt"))
                     return int(QDialog::Rejected);
                 lab::LabPick& pick = lab::labPick();
                 pick.InvoiceNo = QStringLiteral("7");
                 pick.YearCode = 1;
                 pick.PatientName = QStringLiteral("ANAND RAO");
                 pick.InvoiceDate = QDate::currentDate();
                 pick.PatientAge = QStringLiteral("40");
                 pick.PatientSex = QStringLiteral("Male");
                 pick.DoctorName = QStringLiteral("DR RAO");
                 pick.MobileNo = QStringLiteral("9876543210");
                 return int(QDialog::Accepted);
             });
             driver.click("btnNew");
             modals.setHandler({});
             auto& tests = driver.find<QTableWidget>("FpsTest");
             driver.focus("FpsTest");
             tests.setCurrentCell(0, lab::frmResultEntry::TTestName);
             driver.press(Qt::Key_Return);
             driver.type("TxtResult", "12");
             driver.press(Qt::Key_Return);
         },
         Qt::Key_F10, "lab_ResultEntry", {{"LAB_TestMaster", "TestCode", 10, "TestName"}},
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             modals.setHandler([](QDialog&) {
                 lab::LabPick& pick = lab::labPick();
                 pick.EntryNo = QStringLiteral("1");
                 pick.EntryDate = QDate::currentDate().toString("dd/MM/yyyy");
                 pick.YearCode = 1;
                 pick.RefInvoiceYearCode = 1;
                 return int(QDialog::Accepted);
             });
             driver.click("btnSearch");
         }},
        // An order of ten packs of a drug from the default supplier.
        {"frmPurchaseOrder", pharma::registerPharmacyForms,
         [](db::Database& db) {
             db.exec("INSERT INTO Phma_Tax (Taxcode, TaxDescription, TaxPercentage) VALUES (1, 'VAT 5', 5)");
             db.exec("INSERT INTO Phma_Item (Itemcode, Itemname, Taxcode, Rack, Shelf, Box) VALUES "
                     "(1, 'PARACETAMOL 500', 1, 'R1', 'S2', 'B3')");
             db.exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername, IsDefault) VALUES (1, 'MEDS', 1)");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             pickNext(modals, "lstSearch", "1");
             driver.type("txtDrug", "PA");
             driver.press(Qt::Key_Return);
             QApplication::processEvents();
             modals.setHandler({});
             driver.type("txtOrderQty", "10");
             driver.type("txtOrderRate", "2.50");
             driver.click("cmdAdd");
         },
         Qt::Key_F10, "Phtr_PurchaseOrder",
         {{"Phma_Supplier", "Suppliercode", 1, "Suppliername"}, {"Phma_Item", "Itemcode", 1, "Itemname"}},
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             modals.setHandler(tt::wizardPicking("1"));
             driver.press(Qt::Key_F7);
         }},
    };
    return all;
}

void save(tt::FormDriver& driver, const Recipe& recipe) {
    if (recipe.saveKey)
        driver.press(recipe.saveKey);
    else
        driver.click("btnSave");
    QApplication::processEvents();
}
QString saveName(const Recipe& recipe) {
    return recipe.saveKey ? QKeySequence(recipe.saveKey).toString() : QStringLiteral("btnSave");
}

// One case: a recipe with one of its masters gone (or renamed where others refer to it).
struct DocumentCase {
    size_t recipe;
    size_t master;
};

std::vector<DocumentCase> documentCases() {
    std::vector<DocumentCase> cases;
    for (size_t r = 0; r < recipes().size(); ++r)
        for (size_t m = 0; m < recipes()[r].masters.size(); ++m)
            cases.push_back({r, m});
    return cases;
}

// A recipe's window opened as its program opens it, with the recipe's entry filled.
class RecipeWindowTest : public tt::ProgramWindowsTest {
protected:
    void open(const Recipe& recipe) {
        recipe.seed(db());
        ui::FormRegistry::clear();
        recipe.registerForms();
        main.setObjectName("frmMain");
        main.show();
        window = ui::FormRegistry::create(recipe.window, &main);
        ASSERT_TRUE(window) << recipe.window;
        window->setWindowFlag(Qt::Window, true);
        window->show();
        QApplication::processEvents();
        driver = std::make_unique<tt::FormDriver>(*window);
        recipe.fill(*driver, modals);
        modals.setHandler({});
    }
    void TearDown() override {
        driver.reset();
        if (window) {
            if (auto* form = qobject_cast<ui::Form*>(window.data()))
                form->closeWithoutAsking();
            delete window.data();
        }
        tt::ProgramWindowsTest::TearDown();
    }
    int stored(const Recipe& recipe) {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(recipe.entryTable)).toInt();
    }
    // The findings at `at` held against those save-walk-known.txt lists there.
    void expectKnown(const QSet<QString>& found, const tt::ActionJudge& judge, const QString& at) {
        const QSet<QString> known = tt::knownFindings(QStringLiteral(TERVIAN_SAVE_WALK_KNOWN), judge.judgesStores(),
                                                      [&](const QString& k) { return k.startsWith(at); });
        const auto [fresh, mended] = tt::compareWithKnown(found, known);
        EXPECT_EQ(fresh, QStringList()) << "found:\n" << fresh.join('\n').toStdString();
        EXPECT_EQ(mended, QStringList()) << "no longer found: take these off save-walk-known.txt\n"
                                         << mended.join('\n').toStdString();
    }

    QMainWindow main;
    QPointer<QWidget> window;
    std::unique_ptr<tt::FormDriver> driver;
};

// "<window>_<master table>", the name of a case.
std::string caseName(const ::testing::TestParamInfo<DocumentCase>& info) {
    const Recipe& r = recipes()[info.param.recipe];
    return std::string(r.window) + "_" + r.masters[info.param.master].table;
}

class RemovedMasterDocumentTest : public RecipeWindowTest, public ::testing::WithParamInterface<DocumentCase> {};

}  // namespace

// The entry each recipe makes is stored as it stands while its masters are all there: what
// the cases with a master gone refuse is that master and nothing else.
class RecipeEntryTest : public RecipeWindowTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(RecipeEntryTest, TheRecipesEntryIsStoredWithItsMastersThere) {
    const Recipe& recipe = recipes()[GetParam()];
    open(recipe);
    if (HasFatalFailure())
        return;
    tt::FormDriver& driver = *this->driver;
    const int before = stored(recipe);
    save(driver, recipe);
    EXPECT_EQ(stored(recipe), before + 1) << "told: " << messages.texts().join(" / ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryRecipe, RecipeEntryTest, ::testing::Range(size_t(0), recipes().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(recipes()[info.param].window);
                         });

namespace {

// A saved entry shown again and removed after one of its masters was renamed at another
// counter: removed, or the removal told in the window's words.
std::vector<DocumentCase> removalCases() {
    std::vector<DocumentCase> cases;
    for (const DocumentCase& c : documentCases())
        if (recipes()[c.recipe].reopen)
            cases.push_back(c);
    return cases;
}

class RenamedMasterRemovalTest : public RecipeWindowTest, public ::testing::WithParamInterface<DocumentCase> {};

}  // namespace

TEST_P(RenamedMasterRemovalTest, ASavedEntryWhoseMasterWasRenamedIsRemovedOrTheRemovalTold) {
    const Recipe& recipe = recipes()[GetParam().recipe];
    const MasterRef& master = recipe.masters[GetParam().master];
    open(recipe);
    if (HasFatalFailure())
        return;
    tt::FormDriver& driver = *this->driver;
    const auto stored = [&] { return RecipeWindowTest::stored(recipe); };
    // The seed may hold rows of the entry's table already (an admission's first bed).
    const int seeded = stored();
    save(driver, recipe);
    ASSERT_EQ(stored(), seeded + 1) << "told: " << messages.texts().join(" / ").toStdString();

    db().exec(QStringLiteral("UPDATE %1 SET %2 = 'WALK RENAMED' WHERE %3 = ?")
                  .arg(master.table, master.nameColumn, master.codeColumn),
              {master.code});
    recipe.reopen(driver, modals);
    modals.setHandler({});
    tt::ActionJudge judge(db(), messages);
    judge.begin(*window);
    ASSERT_TRUE(driver.find<QAbstractButton>("btnDelete").isEnabled()) << "the saved entry is shown for removal";
    driver.click("btnDelete");
    QApplication::processEvents();
    const QString at = QStringLiteral("%1|btnDelete|%2 renamed: ").arg(recipe.window, master.table);
    QSet<QString> found = window ? judge.findings(at) : QSet<QString>{};
    if (stored() == seeded + 1 && messages.shown().empty())
        found << at + "kept the entry, told nothing";
    std::cout << at.toStdString() << " told: " << messages.texts().join(" / ").toStdString() << "\n";
    expectKnown(found, judge, at);
}

INSTANTIATE_TEST_SUITE_P(EveryRemovableRecipeAndMaster, RenamedMasterRemovalTest, ::testing::ValuesIn(removalCases()),
                         caseName);

TEST_P(RemovedMasterDocumentTest, TheSaveOfAValidEntryWhoseMasterWentIsToldInTheWindowsWords) {
    const Recipe& recipe = recipes()[GetParam().recipe];
    const MasterRef& master = recipe.masters[GetParam().master];
    open(recipe);
    if (HasFatalFailure())
        return;
    tt::FormDriver& driver = *this->driver;

    const auto stored = [&] { return RecipeWindowTest::stored(recipe); };
    const int before = stored();
    QString how = QStringLiteral(" removed: ");
    try {
        db().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(master.table, master.codeColumn), {master.code});
    } catch (const std::exception&) {
        how = QStringLiteral(" renamed: ");
        db().exec(QStringLiteral("UPDATE %1 SET %2 = 'WALK RENAMED' WHERE %3 = ?")
                      .arg(master.table, master.nameColumn, master.codeColumn),
                  {master.code});
    }
    tt::ActionJudge judge(db(), messages);
    judge.begin(*window);
    save(driver, recipe);
    const QString at = QStringLiteral("%1|%2|%3%4").arg(recipe.window, saveName(recipe), master.table, how);
    QSet<QString> found = window ? judge.findings(at) : QSet<QString>{};
    const QStringList told = messages.texts();
    if (stored() == before && how == QLatin1String(" removed: ") && !toldNamesMaster(told, master.table))
        found << at + "told without naming " + runtime::masterWords(master.table);
    if (stored() != before && how == QLatin1String(" removed: "))
        found << at + "stored what refers to a master gone";
    std::cout << at.toStdString() << " told: " << told.join(" / ").toStdString() << "\n";

    expectKnown(found, judge, at);
}

INSTANTIATE_TEST_SUITE_P(EveryRecipeAndMaster, RemovedMasterDocumentTest, ::testing::ValuesIn(documentCases()),
                         caseName);
