-- The print settings form writes a row only when it was changed, and only when nobody
-- changed it since the form read it: RowVersion counts the row's saves.
ALTER TABLE PRINTSETTINGS ADD COLUMN RowVersion INTEGER DEFAULT 0;
