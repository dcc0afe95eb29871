-- Schema of the shop.
/* Tables first,
   then functions. */
BEGIN;

CREATE TABLE IF NOT EXISTS "order" (
  id bigserial PRIMARY KEY,
  customer_id integer NOT NULL REFERENCES customer (id),
  note text DEFAULT 'it''s new',
  total numeric(10, 2) CHECK (total >= 0.0),
  placed_at timestamptz DEFAULT now()
);

COMMIT;

CREATE OR REPLACE FUNCTION order_total(p_id bigint) RETURNS numeric AS $$
BEGIN
  IF p_id IS NULL THEN
    RETURN 0;
  END IF;
  RETURN (SELECT sum(total) FROM "order" WHERE id = p_id);
END;
$$ LANGUAGE plpgsql;

SELECT o.id,
       CASE WHEN o.total > 1e3 THEN 'big' ELSE 'small' END AS size,
       o.note::varchar || E'\n' AS note
FROM "order" o
WHERE o.customer_id = $1 AND o.placed_at > :since AND o.id <> @last
ORDER BY o.id DESC
LIMIT 10;
