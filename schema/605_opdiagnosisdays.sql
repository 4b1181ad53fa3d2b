-- The out-patient diagnoses of a range of working days, read by the diagnosis report.
CREATE INDEX ix_op_diagnosis_shiftdate ON OP_Diagnosis (Shiftdate);
