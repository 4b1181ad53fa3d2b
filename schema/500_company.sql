-- The company master lists the companies by the first letters of their name.
CREATE INDEX ix_gen_company_name ON Gen_Company (unicode_upper(Companyname));
