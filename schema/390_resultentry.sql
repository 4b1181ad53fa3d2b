-- The glucose tolerance readings of a result entry: one row per reading (SlNo 1 fasting,
-- 2 half an hour after the glucose, and so on), kept by company, year and entry.
CREATE TABLE LBTR_RESULTENTRY (
    CompanyCode SMALLINT NOT NULL,
    YearCode SMALLINT NOT NULL,
    ENTRYNO INTEGER NOT NULL,
    INVOICENO INTEGER NOT NULL,
    RefLabInvoiceYearCode SMALLINT NOT NULL,
    PRIMARY KEY (CompanyCode, YearCode, ENTRYNO)
);

CREATE INDEX ix_lbtr_resultentry_invoice ON LBTR_RESULTENTRY (CompanyCode, RefLabInvoiceYearCode, INVOICENO);

CREATE TABLE LBTR_GTTEST (
    CompanyCode SMALLINT NOT NULL,
    YearCode SMALLINT NOT NULL,
    ENTRYNO INTEGER NOT NULL,
    SlNo INTEGER NOT NULL,
    Glucose VARCHAR(50),
    Urine VARCHAR(50),
    PRIMARY KEY (CompanyCode, YearCode, ENTRYNO, SlNo),
    FOREIGN KEY (CompanyCode, YearCode, ENTRYNO) REFERENCES LBTR_RESULTENTRY (CompanyCode, YearCode, ENTRYNO)
);

-- The lines of one invoice line in an entry, for marking and unmarking the invoice.
CREATE INDEX ix_lab_resultentrydtl_line ON lab_ResultEntryDtl (Companycode, Yearcode, EntryNo, Testcode);
