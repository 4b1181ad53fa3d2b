-- Message templates, the SMS gateway's address and the mail server.

-- One message text per purpose (ComCode: 1 discharge summary, 2 laboratory invoice,
-- 3 laboratory result, 4 appointment entry, 5 appointment reminder, 6 next
-- consultation) and medium (ComType: 1 SMS, 2 e-mail), with placeholders such as
-- "<Patient Name>". The template form creates a row on its first save and updates it
-- afterwards.
CREATE TABLE COMMASTER (
    ComCode SMALLINT NOT NULL,
    ComType SMALLINT NOT NULL,
    ComText TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (ComCode, ComType)
);

-- The web address of the SMS gateway beside its account: "https://host[:port]", or
-- "http://..." where the gateway offers nothing better; a bare host means https.
ALTER TABLE SMSSETTINGS ADD COLUMN SMSGatewayAddress VARCHAR(250);

-- The mail server, a single row without a key; readers take the first row.
-- SmtpSecurity: 0 none, 1 STARTTLS required, 2 TLS from the start. SmtpPort 0 takes the
-- usual port of the security. The login's password is no part of the shared database:
-- it is kept, like the database password, in dbconfig.ini (section Mail, PASSWORD).
CREATE TABLE MAILSETTINGS (
    SmtpHost VARCHAR(250) NOT NULL DEFAULT '',
    SmtpPort INTEGER NOT NULL DEFAULT 25,
    SmtpSecurity SMALLINT NOT NULL DEFAULT 1,
    SmtpLogin VARCHAR(250) NOT NULL DEFAULT '',
    SmtpSender VARCHAR(250) NOT NULL DEFAULT ''
);
