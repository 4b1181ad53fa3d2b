-- Diagnosis lines of a consultation entry (diagnosis entry or case sheet), in line order.
CREATE TABLE OP_Diagnosisdtl (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Entryno INTEGER NOT NULL,
    Entrydate DATE,
    Sno SMALLINT NOT NULL,
    Diagnosiscode INTEGER NOT NULL,
    PRIMARY KEY (Companycode, Yearcode, Entryno, Sno)
);
CREATE INDEX ix_op_diagnosisdtl_diagnosis ON OP_Diagnosisdtl (Diagnosiscode);
