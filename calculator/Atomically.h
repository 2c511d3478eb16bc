#pragma once
// A write of many rows that happens whole or not at all.
#include <initializer_list>

#include "platform/db/Connection.h"
#include "schema/Tables.h"

namespace calc {

// Runs a multi-row write in one transaction; on failure the database keeps what it had, the
// tables that were written re-read it, and the error goes on to the caller.
template <typename Body>
void atomically(schema::Tables& t, std::initializer_list<platform::db::Dataset*> written, Body body) {
    platform::db::Transaction tx(t.ADOConnection1);
    try {
        body();
        tx.commit();
    } catch (...) {
        t.ADOConnection1.rollback();
        for (platform::db::Dataset* d : written) {
            try {
                if (d->isOpen()) {
                    d->cancel();
                    d->refresh();
                }
            } catch (...) {
                // The first error is the one worth showing.
            }
        }
        throw;
    }
}

}  // namespace calc
