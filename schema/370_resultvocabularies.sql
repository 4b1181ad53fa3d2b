-- The types of test a result description is filed under run to 23 characters
-- ("Moderately Sensitive to"); the pick lists copy the type beside each value.
@postgres ALTER TABLE LAB_PropertyList ALTER COLUMN InputType TYPE VARCHAR(30);
@postgres ALTER TABLE LAB_PickListDtl ALTER COLUMN inputtype TYPE VARCHAR(30);
