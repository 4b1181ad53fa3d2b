-- The mark the last restore left, written in the restore's own transaction: when the
-- restore tool's answer is lost with its connection, the mark tells whether the database
-- holds the backup or is as it was. (A restore of an older backup makes the table itself.)
@postgres CREATE TABLE IF NOT EXISTS restoremark (Mark VARCHAR(40) NOT NULL);
