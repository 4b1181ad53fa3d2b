-- A template line keeps its number for life, because saved reports name their paragraphs
-- by it: a removed line stays, inactive, and the grid's order is kept apart.
ALTER TABLE lab_xrayscansetupdtl ADD COLUMN ActiveFlag SMALLINT DEFAULT 1;
ALTER TABLE lab_xrayscansetupdtl ADD COLUMN LineOrder INTEGER DEFAULT 0;
UPDATE lab_xrayscansetupdtl SET ActiveFlag = 1, LineOrder = Sno;
