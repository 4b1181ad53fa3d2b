-- Serial counters of the non-laboratory programs: the last number given in a series,
-- per financial year and form id (802 is the company series). The programs update
-- existing rows only; the rows are set up with the year.
CREATE TABLE Phma_Serialkey (
    Yearcode SMALLINT NOT NULL,
    Formid INTEGER NOT NULL,
    Currentvalue INTEGER DEFAULT 0,
    PRIMARY KEY (Yearcode, Formid)
);
