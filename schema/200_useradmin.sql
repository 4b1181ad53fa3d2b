-- Users, modules, forms and form rights as the administration program keeps them.

-- The modules (programs) that can be granted to a user; reference data no window writes.
CREATE TABLE Adm_Module (
    ModuleCode INTEGER NOT NULL PRIMARY KEY,
    ModuleName VARCHAR(50),
    ActiveFlag SMALLINT DEFAULT 1
);

INSERT INTO Adm_Module (ModuleCode, ModuleName, ActiveFlag) VALUES (2, 'In-Patient', 1);
INSERT INTO Adm_Module (ModuleCode, ModuleName, ActiveFlag) VALUES (3, 'Out-Patient', 1);
INSERT INTO Adm_Module (ModuleCode, ModuleName, ActiveFlag) VALUES (4, 'Pharmacy', 1);
INSERT INTO Adm_Module (ModuleCode, ModuleName, ActiveFlag) VALUES (5, 'Laboratory', 1);
INSERT INTO Adm_Module (ModuleCode, ModuleName, ActiveFlag) VALUES (8, 'Insurance', 1);
INSERT INTO Adm_Module (ModuleCode, ModuleName, ActiveFlag) VALUES (9, 'Administration', 1);

-- The form master: the form's type (1 master, 2 transaction entries, 3 reports), who made,
-- changed and approved the row, and the module the form belongs to (ModuleType; the
-- earlier ModuleCode carries the same meaning and is copied over).
ALTER TABLE FORMMASTER ADD COLUMN FormType SMALLINT DEFAULT 1;
ALTER TABLE FORMMASTER ADD COLUMN CreatedUserCode INTEGER;
ALTER TABLE FORMMASTER ADD COLUMN CreatedDateTime TIMESTAMP;
ALTER TABLE FORMMASTER ADD COLUMN ModifiedUserCode INTEGER;
ALTER TABLE FORMMASTER ADD COLUMN ModifiedDateTime TIMESTAMP;
ALTER TABLE FORMMASTER ADD COLUMN Approved SMALLINT DEFAULT 1;
ALTER TABLE FORMMASTER ADD COLUMN ApprovedBy INTEGER;
ALTER TABLE FORMMASTER ADD COLUMN ActiveStatus SMALLINT DEFAULT 1;
ALTER TABLE FORMMASTER ADD COLUMN StatusDoneBy INTEGER;
ALTER TABLE FORMMASTER ADD COLUMN ModuleType INTEGER;
UPDATE FORMMASTER SET ModuleType = ModuleCode WHERE ModuleType IS NULL;

CREATE INDEX ix_formmaster_module ON FORMMASTER (ModuleType, FormDescription);

-- A rights row names the form by its code too, and the module it was saved under.
ALTER TABLE FORMRIGHTS ADD COLUMN FormCode INTEGER;
ALTER TABLE FORMRIGHTS ADD COLUMN ModuleCode INTEGER;

CREATE INDEX ix_formrights_user_module ON FORMRIGHTS (UserCode, ModuleCode);
CREATE INDEX ix_formrights_form ON FORMRIGHTS (FormCode);
