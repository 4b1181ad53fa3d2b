-- One-time sign-in tickets: the launcher writes one when it starts a module program
-- for a signed-in user; the module program accepts the command line only with it.
-- Only a hash of the ticket is kept; times are seconds since 1970 (UTC).
CREATE TABLE Adm_SignInTicket (
    TicketHash VARCHAR(64) NOT NULL PRIMARY KEY,
    UserCode INTEGER NOT NULL,
    ModuleCode SMALLINT NOT NULL,
    IssuedAt BIGINT NOT NULL,
    ExpiresAt BIGINT NOT NULL,
    UsedAt BIGINT
);

-- Sign-in compares login names in capitals.
CREATE INDEX ix_adm_user_upperlogin ON Adm_user (UPPER(Loginname));
