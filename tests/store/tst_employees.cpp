/*
 * Unit checks for the employee table and company record in Database. They cover card look-ups,
 * name look-ups with placeholders, adding, updating and removing users, reading users by position,
 * and sorting by full name. Each slot builds its own Database, so no state passes between slots.
 * withUsers fills the table directly without addOrUpdateUser, so a sort test can start from a
 * chosen order, and order() reads the result back as name/card keys.
 */
#include "store/employees.h"
#include "test_registry.h"

#include <QTest>

namespace {

// Records are assigned in list order, so a sort test starts from exactly the literal's order.
Database withUsers(std::initializer_list<UserRecord> users)
{
    Database db;
    db.users.assign(users);
    return db;
}

// Pairing each name with its card keeps equal names apart, e.g. name "B" with card "0000000002"
// gives "B/0000000002".
QStringList order(const Database &db)
{
    QStringList keys;
    for (const UserRecord &u : db.users)
        keys.append(u.fullName + QLatin1Char('/') + u.rfid);
    return keys;
}

} // namespace

class TestEmployees : public QObject {
    Q_OBJECT
private slots:
    // No call may fail on an empty table: a miss gives position 0 and dash placeholders, and
    // getUser reports index 0 as out of range by returning true.
    void emptyTable()
    {
        Database db;
        QCOMPARE(findUserByCard(db, QStringLiteral("00a1b2c3d4")), 0u);
        const UserNames names = lookupUserNames(db, QStringLiteral("00a1b2c3d4"));
        QCOMPARE(names.extraId, QStringLiteral("------"));
        QCOMPARE(names.fullName, QStringLiteral("------"));
        UserRecord user;
        QVERIFY(getUser(db, 0, user));
        sortUsers(db);
        QCOMPARE(db.userCount(), 0u);
    }

    void sortIsOrdinal_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("sorted");
        // 'K' (0x4B) is below 'k' (0x6B), so the capitalised name sorts first whatever follows.
        QTest::newRow("capitals first")
            << QStringList { QStringLiteral("kowalski Adam"), QStringLiteral("Kowalski Jan") }
            << QStringList { QStringLiteral("Kowalski Jan"), QStringLiteral("kowalski Adam") };
        QTest::newRow("prefix first")
            << QStringList { QStringLiteral("Nowak Anna"), QStringLiteral("Nowak") }
            << QStringList { QStringLiteral("Nowak"), QStringLiteral("Nowak Anna") };
        // Code units, not the alphabet: "Ś" (U+015A) sorts after every ASCII letter.
        QTest::newRow("code units") << QStringList {
            QStringLiteral("Śliwa"), QStringLiteral("Zając"), QStringLiteral("Ćwik")
        } << QStringList { QStringLiteral("Zając"), QStringLiteral("Ćwik"), QStringLiteral("Śliwa") };
    }
    void sortIsOrdinal()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, sorted);
        Database db;
        int card = 0;
        for (const QString &name : names)
            addOrUpdateUser(db, QStringLiteral("%1").arg(++card, 10, 10, QLatin1Char('0')), QString(), name);
        sortUsers(db);
        QStringList result;
        for (const UserRecord &u : db.users)
            result.append(u.fullName);
        QCOMPARE(result, sorted);
    }

    void sortSwapsWholeEntriesAmongEquals()
    {
        // Selection sort with swaps: A is swapped into place 0 and B1 goes to
        // A's old place, after B2.
        Database db = withUsers({ { QString(), QStringLiteral("B"), QStringLiteral("0000000001") },
            { QString(), QStringLiteral("B"), QStringLiteral("0000000002") },
            { QString(), QStringLiteral("A"), QStringLiteral("0000000003") } });
        sortUsers(db);
        QCOMPARE(order(db),
            (QStringList { QStringLiteral("A/0000000003"), QStringLiteral("B/0000000002"),
                QStringLiteral("B/0000000001") }));
    }

    void addUpdateRemove()
    {
        Database db;
        addOrUpdateUser(
            db, QStringLiteral("00a1b2c3d4"), QStringLiteral("K-17"), QStringLiteral("Kowalski Jan"));
        addOrUpdateUser(db, QStringLiteral("0000000001"), QString(), QStringLiteral("Adamski Piotr"));
        QCOMPARE(db.userCount(), 2u);
        // A miss gives 0 and the two users answer 1 and 2, so positions here count from 1.
        QCOMPARE(findUserByCard(db, QStringLiteral("0000000001")), 1u); // not sorted by add
        QCOMPARE(findUserByCard(db, QStringLiteral("00A1B2C3D4")), 2u); // exact comparison

        // A card already present has its extra id and name replaced, and no third entry is added.
        addOrUpdateUser(
            db, QStringLiteral("00a1b2c3d4"), QStringLiteral("K-18"), QStringLiteral("Kowalski Jan Maria"));
        QCOMPARE(db.userCount(), 2u);
        const UserNames names = lookupUserNames(db, QStringLiteral("00a1b2c3d4"));
        QCOMPARE(names.extraId, QStringLiteral("K-18"));
        QCOMPARE(names.fullName, QStringLiteral("Kowalski Jan Maria"));

        removeUser(db, QStringLiteral("ffffffffff"));
        QCOMPARE(db.userCount(), 2u);
        removeUser(db, QStringLiteral("00a1b2c3d4"));
        QCOMPARE(db.userCount(), 1u);
        UserRecord user;
        // getUser returns false when it fills user, and true when the index is past the end.
        QVERIFY(!getUser(db, 0, user));
        QCOMPARE(user.rfid, QStringLiteral("0000000001"));
        QVERIFY(getUser(db, 1, user));
    }

    void company()
    {
        Database db;
        // The fourth field reads back as town and the sixth as extra2.
        CompanyInfo info { QStringLiteral("Firma"), QStringLiteral("Ulica 1"), QStringLiteral("00-001"),
            QStringLiteral("Łódź"), QString(), QStringLiteral("NIP") };
        setCompany(db, info);
        QCOMPARE(getCompany(db).town, QStringLiteral("Łódź"));
        QCOMPARE(getCompany(db).extra2, QStringLiteral("NIP"));
    }
};

// The .moc include below supplies the meta-object code Qt needs for a Q_OBJECT class declared in a
// .cpp file.
ZEGARNIK_TEST(TestEmployees);
#include "tst_employees.moc"
