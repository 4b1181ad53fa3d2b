-- An item names its type, generic, manufacturer and tax; a prescription line and a
-- stored prescription set name their generic and item. The database then refuses to
-- delete a master row or an item still in use. Codes written earlier that name no row
-- (0 included) are kept as no code.

UPDATE Phma_Item SET Typecode = NULL
 WHERE Typecode IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM Phma_TypeofMedicine t WHERE t.typecode = Phma_Item.Typecode);
UPDATE Phma_Item SET Genericcode = NULL
 WHERE Genericcode IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM Phma_Generic g WHERE g.Genericcode = Phma_Item.Genericcode);
UPDATE Phma_Item SET Manufacturercode = NULL
 WHERE Manufacturercode IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM Phma_Manufacturer m WHERE m.Manufacturercode = Phma_Item.Manufacturercode);
UPDATE Phma_Item SET Taxcode = NULL
 WHERE Taxcode IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM Phma_Tax x WHERE x.Taxcode = Phma_Item.Taxcode);
UPDATE Phma_Prescriptiondtl SET Genericcode = NULL
 WHERE Genericcode IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM Phma_Generic g WHERE g.Genericcode = Phma_Prescriptiondtl.Genericcode);
UPDATE Phma_Prescriptiondtl SET Itemcode = NULL
 WHERE Itemcode IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM Phma_Item i WHERE i.Itemcode = Phma_Prescriptiondtl.Itemcode);
UPDATE Phma_PrescriptionProfile SET Genericcode = NULL
 WHERE Genericcode IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM Phma_Generic g WHERE g.Genericcode = Phma_PrescriptionProfile.Genericcode);
UPDATE Phma_PrescriptionProfile SET Itemcode = NULL
 WHERE Itemcode IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM Phma_Item i WHERE i.Itemcode = Phma_PrescriptionProfile.Itemcode);

@postgres ALTER TABLE Phma_Item
    ADD CONSTRAINT fk_phma_item_type FOREIGN KEY (Typecode) REFERENCES Phma_TypeofMedicine (typecode),
    ADD CONSTRAINT fk_phma_item_generic FOREIGN KEY (Genericcode) REFERENCES Phma_Generic (Genericcode),
    ADD CONSTRAINT fk_phma_item_manufacturer FOREIGN KEY (Manufacturercode) REFERENCES Phma_Manufacturer (Manufacturercode),
    ADD CONSTRAINT fk_phma_item_tax FOREIGN KEY (Taxcode) REFERENCES Phma_Tax (Taxcode);
@postgres ALTER TABLE Phma_Prescriptiondtl
    ADD CONSTRAINT fk_phma_prescriptiondtl_generic FOREIGN KEY (Genericcode) REFERENCES Phma_Generic (Genericcode),
    ADD CONSTRAINT fk_phma_prescriptiondtl_item FOREIGN KEY (Itemcode) REFERENCES Phma_Item (Itemcode);
@postgres ALTER TABLE Phma_PrescriptionProfile
    ADD CONSTRAINT fk_phma_prescriptionprofile_generic FOREIGN KEY (Genericcode) REFERENCES Phma_Generic (Genericcode),
    ADD CONSTRAINT fk_phma_prescriptionprofile_item FOREIGN KEY (Itemcode) REFERENCES Phma_Item (Itemcode);
-- A master row is refused while items name it: these look-ups serve its delete.
@postgres CREATE INDEX ix_phma_item_type ON Phma_Item (Typecode);
@postgres CREATE INDEX ix_phma_item_manufacturer ON Phma_Item (Manufacturercode);
@postgres CREATE INDEX ix_phma_item_tax ON Phma_Item (Taxcode);
@postgres CREATE INDEX ix_phma_prescriptiondtl_item ON Phma_Prescriptiondtl (Itemcode);
@postgres CREATE INDEX ix_phma_prescriptiondtl_generic ON Phma_Prescriptiondtl (Genericcode);
@postgres CREATE INDEX ix_phma_prescriptionprofile_item ON Phma_PrescriptionProfile (Itemcode);
@postgres CREATE INDEX ix_phma_prescriptionprofile_generic ON Phma_PrescriptionProfile (Genericcode);

-- SQLite adds a reference only by building the table anew. Stock rows already name the
-- items: while the item table is rebuilt their references are checked at the commit,
-- when the same items are back.
@sqlite PRAGMA defer_foreign_keys = ON;
@sqlite CREATE TABLE Phma_Item_old AS SELECT * FROM Phma_Item;
@sqlite DROP TABLE Phma_Item;
@sqlite CREATE TABLE Phma_Item (
    Itemcode INTEGER NOT NULL PRIMARY KEY,
    Itemname VARCHAR(60) NOT NULL,
    Typecode INTEGER REFERENCES Phma_TypeofMedicine (typecode),
    Genericcode INTEGER REFERENCES Phma_Generic (Genericcode),
    Manufacturercode INTEGER REFERENCES Phma_Manufacturer (Manufacturercode),
    Taxcode INTEGER REFERENCES Phma_Tax (Taxcode),
    ScheduledLevel SMALLINT,
    Rack VARCHAR(50),
    Shelf VARCHAR(50),
    Box VARCHAR(50),
    Reorderlevel NUMERIC(18,2) DEFAULT 0,
    AddItemtype SMALLINT DEFAULT 0,
    Formulation TEXT,
    Createdby VARCHAR(20),
    Createddt TIMESTAMP,
    Modifiedby VARCHAR(20),
    Modifieddt TIMESTAMP
);
@sqlite INSERT INTO Phma_Item (Itemcode, Itemname, Typecode, Genericcode, Manufacturercode, Taxcode, ScheduledLevel,
    Rack, Shelf, Box, Reorderlevel, AddItemtype, Formulation, Createdby, Createddt, Modifiedby, Modifieddt)
    SELECT Itemcode, Itemname, Typecode, Genericcode, Manufacturercode, Taxcode, ScheduledLevel, Rack, Shelf, Box,
           Reorderlevel, AddItemtype, Formulation, Createdby, Createddt, Modifiedby, Modifieddt
      FROM Phma_Item_old;
@sqlite DROP TABLE Phma_Item_old;
@sqlite CREATE INDEX ix_phma_item_name ON Phma_Item (unicode_upper(Itemname));
@sqlite CREATE INDEX ix_phma_item_generic ON Phma_Item (Genericcode, Itemcode);
@sqlite CREATE INDEX ix_phma_item_type ON Phma_Item (Typecode);
@sqlite CREATE INDEX ix_phma_item_manufacturer ON Phma_Item (Manufacturercode);
@sqlite CREATE INDEX ix_phma_item_tax ON Phma_Item (Taxcode);

@sqlite CREATE TABLE Phma_Prescriptiondtl_new (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Entryno INTEGER NOT NULL,
    Entrydate DATE,
    Sno SMALLINT NOT NULL,
    Genericcode INTEGER REFERENCES Phma_Generic (Genericcode),
    Itemcode INTEGER REFERENCES Phma_Item (Itemcode),
    Qty INTEGER,
    Dosage VARCHAR(50),
    days SMALLINT,
    timings VARCHAR(50),
    PRIMARY KEY (Entryno, Sno)
);
@sqlite INSERT INTO Phma_Prescriptiondtl_new (Companycode, Yearcode, Entryno, Entrydate, Sno, Genericcode, Itemcode,
    Qty, Dosage, days, timings)
    SELECT Companycode, Yearcode, Entryno, Entrydate, Sno, Genericcode, Itemcode, Qty, Dosage, days, timings
      FROM Phma_Prescriptiondtl;
@sqlite DROP TABLE Phma_Prescriptiondtl;
@sqlite ALTER TABLE Phma_Prescriptiondtl_new RENAME TO Phma_Prescriptiondtl;
@sqlite CREATE INDEX ix_phma_prescriptiondtl_item ON Phma_Prescriptiondtl (Itemcode);
@sqlite CREATE INDEX ix_phma_prescriptiondtl_generic ON Phma_Prescriptiondtl (Genericcode);

@sqlite CREATE TABLE Phma_PrescriptionProfile_new (
    Companycode SMALLINT,
    Yearcode SMALLINT,
    Entryno INTEGER NOT NULL,
    Profilename VARCHAR(100),
    Sno SMALLINT NOT NULL,
    Genericcode INTEGER REFERENCES Phma_Generic (Genericcode),
    Itemcode INTEGER REFERENCES Phma_Item (Itemcode),
    Qty INTEGER,
    Dosage VARCHAR(50),
    days SMALLINT,
    timings VARCHAR(50),
    Modifiedby INTEGER,
    Modifieddt DATE,
    PRIMARY KEY (Entryno, Sno)
);
@sqlite INSERT INTO Phma_PrescriptionProfile_new (Companycode, Yearcode, Entryno, Profilename, Sno, Genericcode,
    Itemcode, Qty, Dosage, days, timings, Modifiedby, Modifieddt)
    SELECT Companycode, Yearcode, Entryno, Profilename, Sno, Genericcode, Itemcode, Qty, Dosage, days, timings,
           Modifiedby, Modifieddt
      FROM Phma_PrescriptionProfile;
@sqlite DROP TABLE Phma_PrescriptionProfile;
@sqlite ALTER TABLE Phma_PrescriptionProfile_new RENAME TO Phma_PrescriptionProfile;
@sqlite CREATE INDEX ix_phma_prescriptionprofile_name ON Phma_PrescriptionProfile (unicode_upper(Profilename));
@sqlite CREATE INDEX ix_phma_prescriptionprofile_item ON Phma_PrescriptionProfile (Itemcode);
@sqlite CREATE INDEX ix_phma_prescriptionprofile_generic ON Phma_PrescriptionProfile (Genericcode);
