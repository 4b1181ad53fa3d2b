#pragma once

// The process-wide records through which the laboratory pick dialogs hand their pick
// to the form that opened them. A dialog writes the fields its configuration names and
// leaves the others alone; the opener reads them once the modal call has returned.

#include "platform/db/Money.h"

#include <QDate>
#include <QString>

namespace tervian::lab {

// What an invoice, due, pending-result or result search picked. InvoiceNo holds the
// invoice number as listed; a numeric value above 0 means a pick. A cleared date is
// the null date.
struct LabPick {
    QString InvoiceNo;
    QString PatientName;
    QDate InvoiceDate;
    QString PatientAge;
    QString PatientSex;
    QString DoctorName;
    QString MobileNo;
    QString EntryNo;    // the result entry (or due receipt) number
    QString EntryDate;  // the entry date as listed
    qint16 YearCode = 0;
    qint16 RefInvoiceYearCode = 0;
};
LabPick& labPick();

// What a scan or X-ray invoice search picked: one imaging line of an invoice. The
// invoice's year goes to labPick().YearCode.
struct ImagingPick {
    QString InvoiceNo;
    QString TestName;
    QString PatientName;
    QDate InvoiceDate;
    QString PatientSex;
    QString PatientAge;
    QString DoctorName;
    QString TestCode;
    QString InvoiceLineNo;
    QString SampleNo;
};
ImagingPick& imagingPick();

// The test picker's record: the inputs the invoice sets for the invoice and patient in
// hand, the outputs the picker sets on closing.
struct TestPick {
    // in
    QString SearchText;
    quint8 IsInsured = 0;       // 1: the patient is billed to an insurance company
    quint8 CategoryCode = 0;    // that company's insurance category
    qint32 OutsideLabCode = 0;  // the outside laboratory the invoice is done by; 0 none
    // out
    qint32 TestCode = 0;  // 0 when a profile or nothing was picked
    QString TestName;
    qint32 SampleNo = 0;
    qint32 DeptNo = 0;
    QString DeptName;
    db::Money Rate1;
    db::Money Rate2;
    qint32 ProfileNo = 0;  // 0 when a test or nothing was picked
};
TestPick& testPick();

// True while the result delivery form searches its invoice: the invoice search then
// lists only invoices the laboratory does itself.
bool& deliverySearchMode();

// Empties every pick record and the delivery switch (program start and tests).
void resetLabPicks();

}  // namespace tervian::lab
