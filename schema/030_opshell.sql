-- Menu rights of the module programs' main windows, the SMS gateway account, and the
-- settings of the backup and the calculator button.

-- Menu items that per-user menu rights can hide or disable, by the name of the menu
-- control in a module program's main window. MenuType 1 master, 2 transaction entries,
-- 3 reports; menuOrder and menuSubOrder are the item's position and outline level.
CREATE TABLE MENUSMASTER (
    MenuCode INTEGER NOT NULL PRIMARY KEY,
    MenuName VARCHAR(50),
    MenuDisplayName VARCHAR(50),
    MenuType SMALLINT,
    ModuleCode INTEGER,
    menuOrder INTEGER DEFAULT 0,
    menuSubOrder INTEGER DEFAULT 0
);

CREATE INDEX ix_menusmaster_module ON MENUSMASTER (ModuleCode, menuOrder);

-- A user's rights per menu item: 1 shown / enabled, anything else hidden / disabled.
-- Rows of menu items that no longer exist are ignored by every reader.
CREATE TABLE USERMENURIGHTS (
    UserCode INTEGER NOT NULL,
    MenuCode INTEGER NOT NULL,
    MenuVisible SMALLINT DEFAULT 0,
    MenuEnabled SMALLINT DEFAULT 0
);

CREATE INDEX ix_usermenurights_user ON USERMENURIGHTS (UserCode, MenuCode);

-- The SMS gateway account, a single row without a key; readers take the first row.
CREATE TABLE SMSSETTINGS (
    SMSGatewayName VARCHAR(100),
    SMSUserName VARCHAR(100),
    SMSPassword VARCHAR(250),
    SMSSenderID VARCHAR(50)
);

-- The password that protects database backups (empty: the installation's default)
-- and the calculator the toolbars start (empty: one found on the PATH).
ALTER TABLE SETTINGS ADD COLUMN BackupPassword VARCHAR(100);
ALTER TABLE SETTINGS ADD COLUMN CalculatorProgram VARCHAR(250);
