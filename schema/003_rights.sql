-- Rights per user and window: a right is granted when its column holds 1.
CREATE TABLE FORMRIGHTS (
    UserCode INTEGER NOT NULL,
    DataFormName VARCHAR(100) NOT NULL,
    DataAccess SMALLINT DEFAULT 0,
    DataSave SMALLINT DEFAULT 0,
    DataUpdate SMALLINT DEFAULT 0,
    DataDelete SMALLINT DEFAULT 0,
    DataProcess SMALLINT DEFAULT 0,
    DataPrint SMALLINT DEFAULT 0,
    DataExport SMALLINT DEFAULT 0,
    DataPreview SMALLINT DEFAULT 0,
    DataSMS SMALLINT DEFAULT 0,
    DataEmail SMALLINT DEFAULT 0,
    DataCancel SMALLINT DEFAULT 0,
    DataAuthorise SMALLINT DEFAULT 0
);

-- Rights are asked by window name in any letter case.
CREATE INDEX ix_formrights_user_form ON FORMRIGHTS (UserCode, UPPER(DataFormName));

-- The user-action log: one row per window opened and per action that changes or
-- outputs data. ActionDateTime is "YYYY-MM-DD HH:MM:SS".
CREATE TABLE USERACTIONS (
    UserCode INTEGER,
    UserAction INTEGER,
    ActionDateTime VARCHAR(19),
    RefNumber VARCHAR(100),
    FormName VARCHAR(100),
    FinYearCode INTEGER,
    BranchCode INTEGER
);

CREATE INDEX ix_useractions_time ON USERACTIONS (ActionDateTime);
CREATE INDEX ix_useractions_user ON USERACTIONS (UserCode, ActionDateTime);

-- The windows of the programs, as the rights administration lists them.
CREATE TABLE FORMMASTER (
    FormCode INTEGER NOT NULL PRIMARY KEY,
    FormDescription VARCHAR(100),
    FormName VARCHAR(100),
    ModuleCode INTEGER
);
