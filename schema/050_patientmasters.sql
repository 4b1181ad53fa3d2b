-- Titles that stand before a patient's name; unlike the other patient masters there is
-- no "Not Required" row.
CREATE TABLE Gen_Title (
    Titlecode INTEGER NOT NULL PRIMARY KEY,
    Titledesc VARCHAR(20),
    Remarks VARCHAR(50),
    IsDefault SMALLINT DEFAULT 0,
    Createdby INTEGER,
    Createddt DATE,
    Modifiedby INTEGER,
    Modifieddt DATE
);

-- The masters are searched and checked for duplicates by their name in capitals.
CREATE INDEX ix_gen_title_name ON Gen_Title (UPPER(Titledesc));
CREATE INDEX ix_gen_state_name ON Gen_State (UPPER(Statename));
CREATE INDEX ix_gen_city_name ON Gen_City (UPPER(Cityname));
CREATE INDEX ix_gen_city_state ON Gen_City (Statecode);
CREATE INDEX ix_gen_area_name ON Gen_Area (UPPER(Areaname));
CREATE INDEX ix_gen_area_city ON Gen_Area (Citycode);
CREATE INDEX ix_gen_occupation_name ON Gen_Occupation (UPPER(Occupation));
CREATE INDEX ix_gen_bloodgroup_name ON Gen_BloodGroup (UPPER(BloodGroupDesc));
