-- The out-patient reports read a range of days: new patients by the day they were entered,
-- dues by the day they were collected.
CREATE INDEX ix_gen_patient_entered ON Gen_Patient (Createddt);
CREATE INDEX ix_op_billduecoll_day ON OP_BillDueColl (Entrydate);
