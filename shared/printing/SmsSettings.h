#pragma once

#include <QString>

namespace tervian::printing {

// The message template of a purpose (COMMASTER.ComCode) and medium (ComType: 1 SMS,
// 2 e-mail) exactly as stored; empty when there is none. A failure is logged, never raised.
QString Restore_SMSAndEmailText(qint16 comCode, qint16 comType);

// Loads the SMS gateway account (first row of SMSSETTINGS) into the login context, and
// its gateway address into the SMS client.
// Without a row the account stays as it was; a failure is logged, never raised.
void SMSSetting();

// Loads the SMS switches (SMSSettings, SMSRequired of the first SETTINGS row) into the
// login context. Without a row they stay as they were; a failure is logged, never raised.
void SMSAutoManual();

// The question an SMS client asks before a message longer than 160 characters goes
// (clsQuillpost::setLongMessageQuestion): a Yes/No box with the information icon.
bool askBeforeLongSms(const QString& text, const QString& title);

}  // namespace tervian::printing
