-- The laboratory programs' tables: options, serial counters, the test catalogue, the
-- result vocabularies and imaging templates, invoices, result entries, due receipts,
-- outside laboratories and their payments, result delivery and the laboratory's own
-- doctors. Parents come before the tables that refer to them. Texts the forms leave
-- empty are stored as one blank; codes they leave unset are 0, so codes that may be 0
-- (area, method, profile of a line) carry no reference.

-- Option rows of the laboratory: groups "General", "Doctor" and "Report". Names and
-- groups are compared exactly, letter case included.
CREATE TABLE lab_property (
    Propertyname VARCHAR(100) NOT NULL,
    Propertyvalue TEXT,
    typeofproperty VARCHAR(30),
    defaultproperty TEXT
);

CREATE INDEX ix_lab_property_type ON lab_property (typeofproperty, Propertyname);

-- The last number handed out in a series, per financial year and form id (5 test
-- departments, 6 samples, 10 doctors, 14 tests, 16 profiles, 17 outside laboratories,
-- 101 invoices, 103 due receipts, 107 result entries, 108 choice descriptions, 109 test
-- methods, 802 the laboratory company).
CREATE TABLE Lab_Serialkey (
    Yearcode SMALLINT NOT NULL,
    Formid INTEGER NOT NULL,
    Currentvalue INTEGER DEFAULT 0,
    PRIMARY KEY (Yearcode, Formid)
);

-- Test departments; DeptType 1 laboratory, 2 scan, 3 X-ray.
CREATE TABLE LAB_depart (
    DeptCode INTEGER NOT NULL PRIMARY KEY,
    DeptName VARCHAR(30),
    DeptType SMALLINT DEFAULT 1,
    Createdby VARCHAR(10),
    Createddt DATE,
    Modifiedby VARCHAR(10),
    Modifieddt DATE
);

CREATE INDEX ix_lab_depart_name ON LAB_depart (unicode_upper(DeptName));

-- Samples; 15 "SCAN" and 16 "X-RAY" are the samples of the imaging tests.
CREATE TABLE LAB_SAMPLE (
    SampleCode INTEGER NOT NULL PRIMARY KEY,
    SampleName VARCHAR(50),
    Remarks VARCHAR(50),
    Createdby VARCHAR(10),
    Createddt DATE,
    Modifiedby VARCHAR(10),
    Modifieddt DATE
);

CREATE INDEX ix_lab_sample_name ON LAB_SAMPLE (unicode_upper(SampleName));

INSERT INTO LAB_SAMPLE (SampleCode, SampleName, Remarks, Createdby, Modifiedby) VALUES (15, 'SCAN', ' ', '3', '3');
INSERT INTO LAB_SAMPLE (SampleCode, SampleName, Remarks, Createdby, Modifiedby) VALUES (16, 'X-RAY', ' ', '3', '3');

-- Test methods.
CREATE TABLE LAB_TestMethod (
    MethodCode INTEGER NOT NULL PRIMARY KEY,
    MethodName VARCHAR(50),
    Createdby VARCHAR(10),
    Createddt DATE,
    Modifiedby VARCHAR(10),
    Modifieddt DATE
);

CREATE INDEX ix_lab_testmethod_name ON LAB_TestMethod (unicode_upper(MethodName));

-- Tests. MethodType is 0 for a test without a method; temp_testcode is the order of
-- the test in the test lists, kept by the test-order form.
CREATE TABLE LAB_TestMaster (
    TestCode INTEGER NOT NULL PRIMARY KEY,
    TestName VARCHAR(50),
    Rate1 NUMERIC(18,2) DEFAULT 0,
    Rate2 NUMERIC(18,2) DEFAULT 0,
    DeptNo INTEGER NOT NULL,
    SampleNo INTEGER NOT NULL,
    InputType VARCHAR(20),
    MethodType INTEGER DEFAULT 0,
    IsSubTest SMALLINT DEFAULT 0,
    UOM VARCHAR(50),
    Fldlength NUMERIC(18,2) DEFAULT 0,
    DecimalPnt NUMERIC(18,2) DEFAULT 0,
    Defaultvalue VARCHAR(20),
    MinValue NUMERIC(18,4) DEFAULT 0,
    MaxValue NUMERIC(18,4) DEFAULT 0,
    IsPicklist SMALLINT DEFAULT 0,
    formula TEXT,
    normalvalue TEXT,
    isSpecial SMALLINT DEFAULT 0,
    Activeflag SMALLINT DEFAULT 1,
    temp_testcode SMALLINT,
    CreatedBy VARCHAR(10),
    CreatedDate DATE,
    ModifiedBy VARCHAR(10),
    ModifiedDate DATE,
    -- A department or sample that tests use cannot be removed.
    FOREIGN KEY (DeptNo) REFERENCES LAB_depart (DeptCode),
    FOREIGN KEY (SampleNo) REFERENCES LAB_SAMPLE (SampleCode)
);

CREATE INDEX ix_lab_testmaster_name ON LAB_TestMaster (unicode_upper(TestName));
CREATE INDEX ix_lab_testmaster_dept ON LAB_TestMaster (DeptNo);
CREATE INDEX ix_lab_testmaster_sample ON LAB_TestMaster (SampleNo);

-- The properties of a multi-property or table test, by the grid row they stood in.
CREATE TABLE LAB_SubTest (
    testcode INTEGER NOT NULL,
    propertycode SMALLINT NOT NULL,
    propertyname VARCHAR(60),
    inputtype VARCHAR(20),
    uom VARCHAR(50),
    fldlength NUMERIC(18,2) DEFAULT 0,
    decimalpnt NUMERIC(18,2) DEFAULT 0,
    defaultvalue VARCHAR(50),
    minvalue NUMERIC(18,4) DEFAULT 0,
    maxvalue NUMERIC(18,4) DEFAULT 0,
    ispicklist SMALLINT DEFAULT 0,
    formula TEXT,
    normalvalue TEXT,
    ruleValidation TEXT,
    caption VARCHAR(100),
    Isculture SMALLINT DEFAULT 0,
    activeflag SMALLINT DEFAULT 1,
    createdby VARCHAR(10),
    createddate DATE,
    modifiedby VARCHAR(10),
    modifieddate DATE,
    PRIMARY KEY (testcode, propertycode),
    FOREIGN KEY (testcode) REFERENCES LAB_TestMaster (TestCode)
);

-- Test profiles and their tests.
CREATE TABLE LAB_PROFILE (
    ProfileNo INTEGER NOT NULL PRIMARY KEY,
    ProfileName VARCHAR(30),
    Rate1 NUMERIC(18,2) DEFAULT 0,
    Rate2 NUMERIC(18,2) DEFAULT 0,
    Activeflag SMALLINT DEFAULT 1,
    CreatedBy VARCHAR(10),
    CreatedDate DATE,
    ModifiedBy VARCHAR(10),
    ModifiedDate DATE
);

CREATE UNIQUE INDEX ux_lab_profile_name ON LAB_PROFILE (unicode_upper(ProfileName));

CREATE TABLE LAB_PROFILEDETAIL (
    ProfileNo INTEGER NOT NULL,
    TestCode INTEGER NOT NULL,
    Sort_seq_no INTEGER NOT NULL,
    Activeflag SMALLINT DEFAULT 1,
    createdby VARCHAR(10),
    createddate DATE,
    modifiedby VARCHAR(10),
    modifieddate DATE,
    PRIMARY KEY (ProfileNo, Sort_seq_no),
    FOREIGN KEY (ProfileNo) REFERENCES LAB_PROFILE (ProfileNo),
    FOREIGN KEY (TestCode) REFERENCES LAB_TestMaster (TestCode)
);

CREATE INDEX ix_lab_profiledetail_test ON LAB_PROFILEDETAIL (TestCode);

-- Choice descriptions per type of test, and the pick lists built from them.
CREATE TABLE LAB_PropertyList (
    DescriptionID INTEGER NOT NULL PRIMARY KEY,
    InputType VARCHAR(20),
    propertyName VARCHAR(200),
    Activeflag SMALLINT DEFAULT 1,
    CreatedBy VARCHAR(10),
    CreatedDate DATE,
    ModifiedBy VARCHAR(10),
    ModifiedDate DATE
);

CREATE INDEX ix_lab_propertylist_type ON LAB_PropertyList (InputType);

-- PropertyNo is the property of a multi-property or table test, 0 for the test itself.
CREATE TABLE LAB_PickListDtl (
    Testcode INTEGER NOT NULL,
    PropertyNo SMALLINT NOT NULL DEFAULT 0,
    propertyName VARCHAR(60),
    inputtype VARCHAR(20),
    SubPropertyNo SMALLINT NOT NULL,
    SubPropertyName VARCHAR(200),
    Activeflag SMALLINT DEFAULT 1,
    createdby VARCHAR(10),
    createddate DATE,
    FOREIGN KEY (Testcode) REFERENCES LAB_TestMaster (TestCode)
);

CREATE INDEX ix_lab_picklistdtl_test ON LAB_PickListDtl (Testcode, PropertyNo, SubPropertyNo);

-- Scan and X-ray report templates: one header per test, its paragraphs in order.
CREATE TABLE lab_xrayscansetup (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Testcode INTEGER NOT NULL,
    HeaderType VARCHAR(10),
    ActiveFlag SMALLINT DEFAULT 1,
    CreatedBy VARCHAR(10),
    Createddt DATE,
    ModifiedBy VARCHAR(10),
    Modifieddt DATE,
    PRIMARY KEY (Companycode, Yearcode, Testcode),
    FOREIGN KEY (Testcode) REFERENCES LAB_TestMaster (TestCode)
);

CREATE INDEX ix_lab_xrayscansetup_test ON lab_xrayscansetup (Testcode);

CREATE TABLE lab_xrayscansetupdtl (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    TestCode INTEGER NOT NULL,
    Sno INTEGER NOT NULL,
    Headername VARCHAR(50),
    HeaderDesc TEXT,
    Sex VARCHAR(10),
    PRIMARY KEY (Companycode, Yearcode, TestCode, Sno),
    FOREIGN KEY (Companycode, Yearcode, TestCode) REFERENCES lab_xrayscansetup (Companycode, Yearcode, Testcode)
);

-- Outside laboratories and their rates per test.
CREATE TABLE LAB_OtherLab (
    OLabcode INTEGER NOT NULL PRIMARY KEY,
    OLabname VARCHAR(50),
    Doorno VARCHAR(50),
    Street VARCHAR(50),
    Areacode INTEGER DEFAULT 0,
    Phoneno VARCHAR(25),
    Mobileno VARCHAR(10),
    Email VARCHAR(50),
    Remarks VARCHAR(100),
    Createdby VARCHAR(10),
    Createddt DATE,
    Modifiedby VARCHAR(10),
    Modifieddt DATE
);

CREATE INDEX ix_lab_otherlab_name ON LAB_OtherLab (unicode_upper(OLabname));

CREATE TABLE Lab_OLTest (
    OLabcode INTEGER NOT NULL,
    Testcode INTEGER NOT NULL,
    TestRate NUMERIC(18,2) DEFAULT 0,
    PRIMARY KEY (OLabcode, Testcode),
    FOREIGN KEY (OLabcode) REFERENCES LAB_OtherLab (OLabcode),
    FOREIGN KEY (Testcode) REFERENCES LAB_TestMaster (TestCode)
);

-- Laboratory invoices, numbered per company and year; LabCode is the outside
-- laboratory doing the tests (0 the own laboratory).
CREATE TABLE LABInvoice (
    CompanyCode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    InvoiceNo INTEGER NOT NULL,
    SortInvoiceNo INTEGER,
    InvoiceDate DATE,
    Salutation VARCHAR(10),
    PatientID INTEGER DEFAULT 0,
    Salutation1 VARCHAR(10),
    PatientName VARCHAR(70),
    PatientAGE VARCHAR(10),
    PatientSex VARCHAR(10),
    PatientDOB DATE,
    Add1 VARCHAR(100),
    Add2 VARCHAR(100),
    city VARCHAR(50),
    state VARCHAR(50),
    Phone VARCHAR(30),
    MobileNo VARCHAR(15),
    DoctorID INTEGER DEFAULT 0,
    DoctorName VARCHAR(70),
    Ref_DrId INTEGER DEFAULT 0,
    LabCode INTEGER DEFAULT 0,
    LabName VARCHAR(50),
    InvrateType INTEGER DEFAULT 1,
    Concession NUMERIC(18,2) DEFAULT 0,
    totalConcession NUMERIC(18,2) DEFAULT 0,
    TotalAmount NUMERIC(18,2) DEFAULT 0,
    Netamount NUMERIC(18,2) DEFAULT 0,
    Rcvdamount NUMERIC(18,2) DEFAULT 0,
    DueAmount NUMERIC(18,2) DEFAULT 0,
    duepayment NUMERIC(18,2) DEFAULT 0,
    dueconcession NUMERIC(18,2) DEFAULT 0,
    payMode VARCHAR(20),
    ChequeNo VARCHAR(30),
    ChequeDate DATE,
    InvoiceResultDate DATE,
    ChequeAmt NUMERIC(18,2) DEFAULT 0,
    CreditCardNo VARCHAR(30),
    CCBankName VARCHAR(50),
    BillDue NUMERIC(18,2) DEFAULT 0,
    TempInvoiceNo INTEGER,
    TempInvoiceMonth INTEGER,
    OtherCharge NUMERIC(18,2) DEFAULT 0,
    Patienttype VARCHAR(30),
    Ipno VARCHAR(20),
    typeofdis VARCHAR(30),
    CollectionDate DATE,
    CollectionDay VARCHAR(20),
    CollectionTime VARCHAR(20),
    IsResultRec SMALLINT,
    Resultdate DATE,
    isprinted SMALLINT,
    Activeflag SMALLINT DEFAULT 1,
    isNewpatient VARCHAR(1),
    Createdby VARCHAR(10),
    CreatedDate DATE,
    ModifiedBy VARCHAR(10),
    ModifiedDate DATE,
    PRIMARY KEY (CompanyCode, Yearcode, InvoiceNo)
);

-- The day's counters and the invoice lists go by date; the searches by names.
CREATE INDEX ix_labinvoice_date ON LABInvoice (InvoiceDate);
CREATE INDEX ix_labinvoice_sort ON LABInvoice (SortInvoiceNo);
CREATE INDEX ix_labinvoice_patient ON LABInvoice (unicode_upper(PatientName));
CREATE INDEX ix_labinvoice_doctor ON LABInvoice (unicode_upper(DoctorName));
CREATE INDEX ix_labinvoice_lab ON LABInvoice (LabCode);

CREATE TABLE labInvoiceDtl (
    CompanyCode SMALLINT NOT NULL,
    YearCode SMALLINT NOT NULL,
    InvoiceNo INTEGER NOT NULL,
    Testcode INTEGER NOT NULL,
    TestRate NUMERIC(18,2) DEFAULT 0,
    Quantity NUMERIC(18,2) DEFAULT 1,
    Amount NUMERIC(18,2) DEFAULT 0,
    SampleNo INTEGER DEFAULT 0,
    DeptNo INTEGER DEFAULT 0,
    ProfileNo INTEGER DEFAULT 0,
    Activeflag SMALLINT DEFAULT 1,
    IsResultEntered SMALLINT DEFAULT 0,
    IsReady SMALLINT DEFAULT 0,
    Invoice_line_no INTEGER NOT NULL,
    profilerate NUMERIC(18,2) DEFAULT 0,
    Rate1 NUMERIC(18,2) DEFAULT 0,
    rate2 NUMERIC(18,2) DEFAULT 0,
    remarks TEXT,
    modifyuser VARCHAR(10),
    modifydate DATE,
    createuser VARCHAR(10),
    createdate DATE,
    PRIMARY KEY (CompanyCode, YearCode, InvoiceNo, Invoice_line_no),
    FOREIGN KEY (CompanyCode, YearCode, InvoiceNo) REFERENCES LABInvoice (CompanyCode, Yearcode, InvoiceNo),
    FOREIGN KEY (Testcode) REFERENCES LAB_TestMaster (TestCode)
);

CREATE INDEX ix_labinvoicedtl_counts ON labInvoiceDtl (createdate, IsResultEntered);
CREATE INDEX ix_labinvoicedtl_test ON labInvoiceDtl (Testcode);

-- Due receipts against invoices; RefLabInvoiceYearCode is the invoice's year.
CREATE TABLE LABDUEENTY (
    CompanyCode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    RefLabInvoiceYearCode SMALLINT,
    EntryNo INTEGER NOT NULL,
    EntryDate DATE,
    InvoiceNo INTEGER,
    InvoiceDate DATE,
    DueAmount NUMERIC(18,2) DEFAULT 0,
    totalConcession NUMERIC(18,2) DEFAULT 0,
    Rcvdamount NUMERIC(18,2) DEFAULT 0,
    BillDue NUMERIC(18,2) DEFAULT 0,
    payMode VARCHAR(20),
    ChequeNo VARCHAR(30),
    ChequeDate DATE,
    ChequeAmt NUMERIC(18,2) DEFAULT 0,
    CreditCardNo VARCHAR(30),
    CCBankName VARCHAR(50),
    Activeflag SMALLINT DEFAULT 1,
    Createdby VARCHAR(10),
    CreatedDate DATE,
    ModifiedBy VARCHAR(10),
    ModifiedDate DATE,
    PRIMARY KEY (CompanyCode, Yearcode, EntryNo)
);

CREATE INDEX ix_labdueenty_invoice ON LABDUEENTY (InvoiceNo, RefLabInvoiceYearCode);

-- Result entries of laboratory, scan and X-ray results (one series); deleted entries
-- stay with Activeflag 0.
CREATE TABLE lab_ResultEntry (
    CompanyCode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    RefLabInvoiceYearCode SMALLINT,
    EntryNo INTEGER NOT NULL,
    EntryDate DATE,
    InvoiceNo INTEGER,
    LabInchargeID INTEGER DEFAULT 0,
    LabInchargeName VARCHAR(50),
    Activeflag SMALLINT DEFAULT 1,
    Isprinted SMALLINT,
    MethodTypeRequired SMALLINT,
    CreatedBy VARCHAR(10),
    CreatedDate DATE,
    ModifiedBy VARCHAR(10),
    ModifiedDate DATE,
    PRIMARY KEY (CompanyCode, Yearcode, EntryNo)
);

CREATE INDEX ix_lab_resultentry_invoice ON lab_ResultEntry (InvoiceNo, RefLabInvoiceYearCode);

CREATE TABLE lab_ResultEntryDtl (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    EntryNo INTEGER NOT NULL,
    invoiceno INTEGER,
    invoice_line_no INTEGER DEFAULT 0,
    Testcode INTEGER DEFAULT 0,
    SampleNo INTEGER DEFAULT 0,
    PropertyNo INTEGER DEFAULT 0,
    ValueEntered TEXT,
    SlNo INTEGER,
    Remarkss TEXT,
    PrintStatus SMALLINT,
    FOREIGN KEY (Companycode, Yearcode, EntryNo) REFERENCES lab_ResultEntry (CompanyCode, Yearcode, EntryNo)
);

CREATE INDEX ix_lab_resultentrydtl_entry ON lab_ResultEntryDtl (Companycode, Yearcode, EntryNo, SlNo);
CREATE INDEX ix_lab_resultentrydtl_invoice ON lab_ResultEntryDtl (invoiceno, Testcode);

-- The rows of table-type results of an entry.
CREATE TABLE lab_TableTestResult (
    CompanyCode SMALLINT NOT NULL,
    YearCode SMALLINT NOT NULL,
    EntryNo INTEGER NOT NULL,
    Invoiceno VARCHAR(20),
    Invoice_line_no INTEGER DEFAULT 0,
    TestCode VARCHAR(20),
    Ref_field1 TEXT,
    Ref_field2 TEXT,
    Ref_field3 TEXT,
    Ref_field4 TEXT,
    Ref_field5 TEXT,
    SlNo INTEGER,
    propertyCode INTEGER DEFAULT 0,
    Normalvalue TEXT,
    ResultValue TEXT,
    RowLevelHdr TEXT,
    RefField1Hdr TEXT,
    RefField2Hdr TEXT,
    RefField3Hdr TEXT,
    RefField4hdr TEXT,
    RefField5hdr TEXT,
    caption VARCHAR(100),
    FOREIGN KEY (CompanyCode, YearCode, EntryNo) REFERENCES lab_ResultEntry (CompanyCode, Yearcode, EntryNo)
);

CREATE INDEX ix_lab_tabletestresult_entry ON lab_TableTestResult (CompanyCode, YearCode, EntryNo, SlNo);

-- Payments to outside laboratories: Paymentno per company and year, Paymentid given
-- by the database (SQLite numbers an INTEGER PRIMARY KEY itself; PostgreSQL from a
-- sequence).
CREATE TABLE Lab_PaymentMaster (
    Paymentid INTEGER PRIMARY KEY,
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Paymentno INTEGER NOT NULL,
    Paymentdt DATE,
    OLabcode INTEGER NOT NULL,
    Paymode SMALLINT,
    TotalAmount NUMERIC(18,2) DEFAULT 0,
    Chequeno VARCHAR(30),
    Noofbillset NUMERIC(18,2) DEFAULT 0,
    Chequedt DATE,
    Remarks VARCHAR(100),
    Activeflag SMALLINT DEFAULT 1,
    Createdby VARCHAR(10),
    Createddt DATE,
    Modifiedby VARCHAR(10),
    Modifieddt DATE,
    FOREIGN KEY (OLabcode) REFERENCES LAB_OtherLab (OLabcode)
);

@postgres CREATE SEQUENCE lab_paymentmaster_paymentid_seq OWNED BY Lab_PaymentMaster.Paymentid;
@postgres ALTER TABLE Lab_PaymentMaster ALTER COLUMN Paymentid SET DEFAULT nextval('lab_paymentmaster_paymentid_seq');

CREATE UNIQUE INDEX ux_lab_paymentmaster_no ON Lab_PaymentMaster (Companycode, Yearcode, Paymentno);

CREATE TABLE Lab_PaymentDetail (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Paymentno INTEGER NOT NULL,
    Paymentid INTEGER NOT NULL,
    Sno SMALLINT NOT NULL,
    Entryno INTEGER DEFAULT 0,
    Invoiceno VARCHAR(20),
    Amountpaid NUMERIC(18,2) DEFAULT 0,
    RefLabInvoiceYearCode SMALLINT,
    PRIMARY KEY (Paymentid, Sno),
    FOREIGN KEY (Paymentid) REFERENCES Lab_PaymentMaster (Paymentid)
);

CREATE INDEX ix_lab_paymentdetail_invoice ON Lab_PaymentDetail (Invoiceno, RefLabInvoiceYearCode);

-- Hand-over of an invoice's results to the patient, one row per test.
CREATE TABLE LAB_DELIVERYDTL (
    InvoiceNo VARCHAR(20) NOT NULL,
    TestCode INTEGER NOT NULL,
    TestName VARCHAR(50),
    DeliveryDate VARCHAR(10),
    IsDelivered SMALLINT DEFAULT 0,
    ReceivedBy VARCHAR(50),
    GivenBy VARCHAR(50),
    YearCode SMALLINT,
    CompanyCode SMALLINT,
    RefInvoiceYearCode SMALLINT
);

CREATE INDEX ix_lab_deliverydtl_invoice ON LAB_DELIVERYDTL (InvoiceNo, RefInvoiceYearCode);

-- The laboratory program's own referring doctors; at most one carries IsDefault 1
-- after a save that sets it. The four IC charges are texts such as "RS.100" or "10%".
CREATE TABLE lab_Doctor (
    Doctorcode INTEGER NOT NULL PRIMARY KEY,
    Doctorname VARCHAR(50),
    Department VARCHAR(50),
    Doorno VARCHAR(50),
    Street VARCHAR(50),
    Areacode INTEGER DEFAULT 0,
    Phoneno VARCHAR(10),
    Mobileno VARCHAR(10),
    Email VARCHAR(20),
    Remarks VARCHAR(100),
    IsDefault SMALLINT DEFAULT 0,
    Createdby VARCHAR(10),
    Createddt DATE,
    Modifiedby VARCHAR(10),
    Modifieddt DATE,
    Normalcharge VARCHAR(20),
    scancharge VARCHAR(20),
    specialcharge VARCHAR(20),
    xraycharge VARCHAR(20)
);

CREATE INDEX ix_lab_doctor_name ON lab_Doctor (unicode_upper(Doctorname));
