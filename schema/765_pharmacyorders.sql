-- Purchase orders to suppliers, numbered within company and year. An order stays
-- pending (IsPending 1) while one of its lines has a balance left to receive.
CREATE TABLE Phtr_PurchaseOrder (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Orderno INTEGER NOT NULL,
    Orderdate DATE,
    Suppliercode INTEGER NOT NULL REFERENCES Phma_Supplier (Suppliercode),
    Noofitems INTEGER DEFAULT 0,
    Totalamount NUMERIC(18,2) DEFAULT 0,
    Activeflag SMALLINT NOT NULL DEFAULT 1,
    Remarks VARCHAR(250) NOT NULL DEFAULT '',
    Createdby VARCHAR(20),
    Createddt DATE,
    Modifiedby VARCHAR(20),
    Modifieddt DATE,
    IsPending SMALLINT NOT NULL DEFAULT 1,
    PRIMARY KEY (Companycode, Yearcode, Orderno)
);
-- The open orders are listed at every pick, also for one supplier.
CREATE INDEX ix_phtr_purchaseorder_open ON Phtr_PurchaseOrder (Activeflag, IsPending, Suppliercode);

-- The drug lines of an order. OrderLineno names a line for good within its order: a
-- change renumbers the lines' positions (Sno) but keeps each line's OrderLineno and
-- the quantity received against it, and a new line takes the order's largest + 1.
-- ReceivedQty is in the packs of OrderQty and never above it.
CREATE TABLE Phtr_PurchaseOrderDtl (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Orderno INTEGER NOT NULL,
    OrderLineno INTEGER NOT NULL,
    Sno INTEGER NOT NULL,
    Itemcode INTEGER NOT NULL REFERENCES Phma_Item (Itemcode),
    OrderQty INTEGER NOT NULL DEFAULT 0,
    OrderRate NUMERIC(18,2) DEFAULT 0,
    ReceivedQty INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (Companycode, Yearcode, Orderno, OrderLineno),
    FOREIGN KEY (Companycode, Yearcode, Orderno) REFERENCES Phtr_PurchaseOrder (Companycode, Yearcode, Orderno),
    CHECK (ReceivedQty >= 0 AND ReceivedQty <= OrderQty)
);
CREATE INDEX ix_phtr_purchaseorderdtl_item ON Phtr_PurchaseOrderDtl (Itemcode);

-- Purchases of goods received against an order, numbered within company and year,
-- each with its voucher. The order is named by its own company, year and number, which
-- may be of an earlier year than the purchase. Transtype and Paystatus: 1 credit,
-- 2 cash. A deleted purchase keeps its row with Activeflag 0.
CREATE TABLE Phtr_POPurchaseMaster (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    POPurchaseno INTEGER NOT NULL,
    Entrydate DATE,
    OrderCompanycode SMALLINT NOT NULL,
    OrderYearcode SMALLINT NOT NULL,
    Orderno INTEGER NOT NULL,
    Invoiceno VARCHAR(50) NOT NULL DEFAULT '',
    Invoicedt DATE,
    Suppliercode INTEGER NOT NULL REFERENCES Phma_Supplier (Suppliercode),
    Transtype SMALLINT DEFAULT 1,
    Noofitems INTEGER DEFAULT 0,
    Grossamount NUMERIC(18,2) DEFAULT 0,
    DiscountIsrs VARCHAR(5) NOT NULL DEFAULT '',
    Discount NUMERIC(18,2) DEFAULT 0,
    Othercharges NUMERIC(18,2) DEFAULT 0,
    Roundedoff NUMERIC(18,2) DEFAULT 0,
    Netamount NUMERIC(18,2) DEFAULT 0,
    Vatamount NUMERIC(18,2) DEFAULT 0,
    Paystatus SMALLINT DEFAULT 1,
    Activeflag SMALLINT NOT NULL DEFAULT 1,
    Remarks VARCHAR(250) NOT NULL DEFAULT '',
    Duedate DATE,
    Vchno INTEGER DEFAULT 0,
    Createdby VARCHAR(20),
    Createddt DATE,
    Modifiedby VARCHAR(20),
    Modifieddt DATE,
    PRIMARY KEY (Companycode, Yearcode, POPurchaseno)
);
-- The purchases of an order; an invoice number is looked up at Enter.
CREATE INDEX ix_phtr_popurchasemaster_order ON Phtr_POPurchaseMaster (OrderCompanycode, OrderYearcode, Orderno);
CREATE INDEX ix_phtr_popurchasemaster_invoice ON Phtr_POPurchaseMaster (Invoiceno);

-- The drug lines of a purchase against an order, numbered 1 upward within their
-- purchase; OrderLineno is the order line the line was received against. Packing is
-- the units of one pack; quantities are in packs, rates and MRP per pack.
CREATE TABLE Phtr_POPurchaseDetail (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    POPurchaseno INTEGER NOT NULL,
    Sno INTEGER NOT NULL,
    OrderLineno INTEGER NOT NULL,
    Itemcode INTEGER NOT NULL REFERENCES Phma_Item (Itemcode),
    Batchno VARCHAR(30) NOT NULL DEFAULT '',
    Expirydate DATE,
    Packing INTEGER DEFAULT 0,
    ReceivedQty INTEGER DEFAULT 0,
    FreeQty INTEGER DEFAULT 0,
    Prate NUMERIC(18,2) DEFAULT 0,
    MRP NUMERIC(18,2) DEFAULT 0,
    InputVat NUMERIC(18,2) DEFAULT 0,
    Outputvat NUMERIC(18,2) DEFAULT 0,
    PRIMARY KEY (Companycode, Yearcode, POPurchaseno, Sno),
    FOREIGN KEY (Companycode, Yearcode, POPurchaseno) REFERENCES Phtr_POPurchaseMaster (Companycode, Yearcode, POPurchaseno)
);
CREATE INDEX ix_phtr_popurchasedetail_item ON Phtr_POPurchaseDetail (Itemcode);
