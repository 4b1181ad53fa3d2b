-- Text print formats: a page header, a body row and a page footer template laid out
-- as fixed-width lines for one kind of money document (FormatCode 1 to 10). FontName
-- and FontSize hold the printer-mode font and points, or the dot-matrix size choice
-- and its position 1 to 4. DefaultNumber 1 marks the default format of its kind.
CREATE TABLE PRINTINGPREFORMAT (
    FormatNo INTEGER NOT NULL PRIMARY KEY,
    FormatName VARCHAR(100) DEFAULT '',
    FormatID VARCHAR(50) DEFAULT '',
    PHeaderText TEXT DEFAULT '',
    PBodyText TEXT DEFAULT '',
    PFooterText TEXT DEFAULT '',
    PBodyLines INTEGER DEFAULT 1,
    FontName VARCHAR(50) DEFAULT '',
    FontSize NUMERIC(6,2) DEFAULT 0,
    FormatCode INTEGER DEFAULT 0,
    DefaultNumber INTEGER DEFAULT 0,
    BranchCode INTEGER DEFAULT 0
);
CREATE INDEX IX_PRINTINGPREFORMAT_Code ON PRINTINGPREFORMAT (FormatCode, FormatNo);
