-- Discharge summary templates and the summaries' lines. A template's code is numbered
-- over the whole table, so one code names one template whatever year made it.
CREATE TABLE IP_DischrgSmryhdr (
    CompanyCode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Headercode INTEGER NOT NULL PRIMARY KEY,
    HeaderType VARCHAR(30) NOT NULL DEFAULT '',
    Activeflag SMALLINT DEFAULT 1,
    Shift SMALLINT,
    Shiftdate DATE,
    Createdby INTEGER,
    Createddt DATE,
    Modifiedby INTEGER,
    Modifieddt DATE
);

CREATE TABLE IP_DischrgSmrydtl (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Headercode INTEGER NOT NULL REFERENCES IP_DischrgSmryhdr (Headercode),
    Sno SMALLINT NOT NULL,
    Headername VARCHAR(30) NOT NULL DEFAULT '',
    SubHeader VARCHAR(50) NOT NULL DEFAULT '',
    HeaderDesc TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (Headercode, Sno)
);

CREATE TABLE IP_DSdtl (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Entryno INTEGER NOT NULL,
    Sno SMALLINT NOT NULL,
    Headername VARCHAR(30) NOT NULL DEFAULT '',
    SubHeader VARCHAR(50) NOT NULL DEFAULT '',
    HeaderDesc TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (Companycode, Yearcode, Entryno, Sno)
);

CREATE INDEX ix_ip_dshdr_header ON IP_DShdr (Headercode);
CREATE INDEX ix_ip_dshdr_ipno ON IP_DShdr (IPno);
