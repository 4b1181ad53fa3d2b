-- The name indexes of the charges, company, generic, item and prescription-profile
-- masters on the Unicode capitals, like every other name index: the searches match
-- names by unicode_upper, which an index on UPPER cannot serve.

DROP INDEX ix_gen_charges_desc;
CREATE INDEX ix_gen_charges_desc ON Gen_Charges (unicode_upper(ChargesDesc));

DROP INDEX ix_lab_company_name;
CREATE INDEX ix_lab_company_name ON lab_Company (unicode_upper(Companyname));

DROP INDEX ix_pharma_company_name;
CREATE INDEX ix_pharma_company_name ON Pharma_Company (unicode_upper(Companyname));

DROP INDEX ix_phma_generic_name;
CREATE INDEX ix_phma_generic_name ON Phma_Generic (unicode_upper(Genericname));

DROP INDEX ix_phma_item_name;
CREATE INDEX ix_phma_item_name ON Phma_Item (unicode_upper(Itemname));

DROP INDEX ix_phma_prescriptionprofile_name;
CREATE INDEX ix_phma_prescriptionprofile_name ON Phma_PrescriptionProfile (unicode_upper(Profilename));
