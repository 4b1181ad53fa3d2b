-- The day's largest visit count of a company and year, read under the registration
-- lock at every visit saved.
CREATE INDEX ix_gtr_registration_daycount ON Gtr_Registration (Companycode, Yearcode, Regndate, RegnDayCount);
