#!/usr/bin/env python3
"""Writes the seed corpora of tests/fuzz/corpus: small valid and nearly valid
inputs for each target. Run from anywhere; the seeds are committed, so this is
needed only to change them."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, '..', 'corpus')
DATA = os.path.join(HERE, '..', '..', 'data', 'reports', 'march2024')


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


def read(name):
    with open(os.path.join(DATA, name), 'rb') as f:
        return f.read()


# events.dat: type, year (LE), month, day, hour, minute, second, 0, data[0..6]
def event(kind, year, month, day, hour, minute, second, data=b''):
    data = (data + bytes(7))[:7]
    return struct.pack('<BHBBBBBB', kind, year, month, day, hour, minute, second, 0) + data


CARD = bytes.fromhex('04a1b2c3d4')
OTHER = bytes.fromhex('0000000000')

# Recorder memory: type, second, minute, hour, day, month, year - 2000, data[8], checksum
def record(kind, year, month, day, hour, minute, second, data=b''):
    body = bytes([kind, second, minute, hour, day, month, year - 2000]) + (data + bytes(8))[:8]
    return body + bytes([(0xAA + sum(body)) & 0xFF])


def output_report(frame):
    return bytes([0]) + (frame + bytes(64))[:64]


def read_frame(address, n):
    return output_report(bytes([0xFC, 7]) + address.to_bytes(4, 'big') + bytes([n]))


def stage_frame(data):
    return output_report(bytes([0xFE, len(data) + 2]) + data)


def commit_frame(address):
    return output_report(bytes([0xFD, 6]) + address.to_bytes(4, 'big'))


def event_file():
    write('event_file', 'march2024.dat', read('events.dat'))
    mixed = b''.join([
        event(254, 2024, 3, 11, 7, 50, 10, CARD),
        event(251, 2024, 3, 11, 16, 2, 30, CARD),
        event(178, 2024, 3, 12, 0, 0, 0, CARD),
        event(0, 2024, 3, 13, 8, 0, 0, CARD),
        event(253, 2024, 3, 13, 12, 0, 0, bytes([5, 59, 11, 13, 3, 24])),
        event(208, 2024, 4, 1, 9, 0, 0, bytes([4, 5])),
        event(252, 2023, 12, 31, 23, 59, 59),
        event(192, 2024, 3, 31, 2, 0, 0, bytes([0, 0, 3, 31, 3, 24])),
    ])
    write('event_file', 'every-type.dat', mixed)
    odd = b''.join([
        event(254, 1999, 3, 1, 8, 0, 0, CARD),  # before the table
        event(254, 2024, 13, 1, 8, 0, 0, CARD),  # no such month
        event(254, 2024, 2, 31, 25, 61, 61, CARD),  # kept, though no such day
        event(254, 2024, 2, 31, 25, 61, 61, CARD),  # the same again
        event(42, 2024, 2, 1, 8, 0, 0, CARD),  # a type that is not saved
    ]) + b'\xfe\xe8\x07'  # a partial record
    write('event_file', 'odd-dates.dat', odd)
    write('event_file', 'empty.dat', b'')


def users_file():
    write('users_file', 'march2024.txt', read('users.txt'))
    polish = 'Żółć Łucja;Ś-1;'.encode('cp1250')
    write('users_file', 'cp1250.txt',
          b'04a1b2c3d4;' + 'Kowalski Paweł;K-17$\r\n'.encode('cp1250')
          + b'0000000001;' + 'Źdźbło Ąna;$\r\n'.encode('cp1250')
          + b'0000000002;' + polish + b'$\r\n')
    write('users_file', 'malformed.txt',
          b'no separators here\r\n04a1b2c3d4;only one$\r\n;;$\r\n0000000003;Lis;L1;extra;$\n'
          b'0000000004;Bez dolara;B2\r\n')
    write('users_file', 'long-line.txt', b'0000000005;' + b'N' * 150 + b';X$\r\n0000000006;Krotki;K$')


def company_file():
    write('company_file', 'march2024.txt', read('company.txt'))
    write('company_file', 'cp1250.txt',
          'Zakład Ślusarski$\r\nul. Łąkowa 5$\r\n00-950$\r\nWrocław$\r\nNIP 123$\r\n$\r\n'.encode('cp1250'))
    write('company_file', 'short.txt', b'Firma$\r\nUlica$\r\nbez dolara\r\nMiasto$\r\n')
    write('company_file', 'long.txt', b'A' * 130 + b'$\r\n' + b'B$\n' * 8)


def version_file():
    for name, data in [
        ('plain.cnf', b'005$\n003$\n'),
        ('crlf.cnf', b'006$\r\n004$\r\n'),
        ('one-line.cnf', b'007$\n'),
        ('dollar-first.cnf', b'$\n003$\n'),
        ('letters.cnf', b'a1z$\n\xff\x00$x\n'),
        ('short-number.cnf', b'5$\n03$\n'),
        ('no-dollar.cnf', b'005\n003$\n'),
        ('long.cnf', b'001' + b'9' * 130 + b'$\n002$\n'),
    ]:
        write('version_file', name, data)


def device_records():
    day = [record(254, 2024, 4, 1, 7, 50 + i, 10, CARD) for i in range(3)]
    write('device_records', 'chunk.bin', b'\x03' + b''.join(day))
    clock = [record(252, 2024, 4, 1, 6, 30, 0),
             record(253, 2024, 4, 2, 12, 0, 0, bytes([55, 58, 11, 2, 4, 24])),
             record(208, 2024, 4, 2, 12, 5, 0, bytes([4, 5]))]
    bad = bytearray(record(254, 2024, 4, 3, 8, 0, 0, CARD))
    bad[15] ^= 0x5A
    write('device_records', 'mixed.bin',
          b'\x03' + b''.join(clock) + b'\x03' + b''.join(day) + b'\x03' + bytes(bad) + day[0] + b'\xff' * 16
          + b'\x01' + record(254, 2255, 12, 31, 23, 59, 59, CARD) + b'\xff' * 32)
    write('device_records', 'odd-dates.bin',
          b'\x03' + record(254, 2024, 13, 1, 8, 0, 0, CARD) + record(254, 2024, 0, 0, 0, 0, 0, CARD)
          + record(254, 2024, 2, 30, 24, 60, 60, CARD) + b'\x02' + b'\xff' * 48)


def reply(status, payload=b''):
    """One input report of the scripted recorder: control byte, then the report."""
    report = (bytes([status]) + payload + bytes(63))[:64]
    return bytes([64]) + report


def device_replies():
    product = 'Rejestrator czasu pracy RFID'.encode()
    head = bytes([0x30]) + bytes([len(product)]) + product
    version = reply(0xF0, bytes([1, 5]))
    card = reply(0xF0, CARD) + reply(0xF0) + reply(0xF0)  # read, stage, commit
    clock = reply(0xF0) + reply(0xF0)
    records = b''.join(record(254, 2024, 4, 1, 7, 50, i, CARD) for i in range(3))
    chunks = reply(0xF0, records) + reply(0xF0, records[:32] + b'\xff' * 16) + reply(0xF0, b'\xff' * 48)
    write('device_replies', 'download.bin', head + version + card + clock + chunks)
    pending = bytes([0x80]) + bytes(64)  # a status 0x00 report before the answer
    write('device_replies', 'pending-and-refused.bin',
          bytes([0x01]) + bytes([4]) + b'Test' + pending + version
          + reply(0xE0) + pending + reply(0xF0, records) + reply(0xF0, b'\xff' * 48))
    write('device_replies', 'cut-off.bin', head + version + card + clock + reply(0xF0, records) + bytes([10]) + b'\xf0' * 10)
    write('device_replies', 'bootloader.bin', bytes([0x00, 0]) + reply(0xF0, bytes([0xF1, 0])) + reply(0xE0))


def socket_hello():
    hello = struct.pack('<HH', 0x1FC9, 4) + 'Rejestrator czasu pracy RFID'.encode()
    records = b''.join(record(254, 2024, 4, 1, 7, 50, i, CARD) for i in range(3))
    reports = bytes([64]) + (b'\xf0\x01\x05' + bytes(61)) + bytes([64]) + (b'\xf0' + records + bytes(15))
    write('socket_hello', 'hello.bin', struct.pack('<H', len(hello)) + hello + reports)
    write('socket_hello', 'short-reports.bin',
          struct.pack('<H', len(hello)) + hello + bytes([3]) + b'\xf0\x01\x05' + bytes([70]) + b'\xf0' * 70)
    other = struct.pack('<HH', 0x1FC9, 165) + b'Inny'
    write('socket_hello', 'other-product.bin', struct.pack('<H', len(other)) + other + bytes([1, 0xf0]))
    write('socket_hello', 'bare-ids.bin', struct.pack('<H', 4) + struct.pack('<HH', 0x1FC9, 4) + bytes([0]))
    long_hello = struct.pack('<HH', 0x1FC9, 4) + 'ą'.encode() * 300
    write('socket_hello', 'long-hello.bin', struct.pack('<H', len(long_hello)) + long_hello)


def sim_output_reports():
    frames = [
        read_frame(0x200000, 2),
        stage_frame(bytes([5, 30, 8, 12, 3, 24])), commit_frame(0x200002),
        read_frame(0x200002, 6),
        read_frame(0x000000, 48),
        read_frame(0x0FFFF0, 16),
        stage_frame(CARD), commit_frame(0x20000B),
        stage_frame(bytes([1, 5, 6])), commit_frame(0x200010),
        stage_frame(bytes([1])), commit_frame(0x200008),  # into the bootloader
        read_frame(0x200000, 2),
        stage_frame(bytes(62)), commit_frame(0x300000),  # a block too short
        stage_frame(bytes([0])), commit_frame(0x200008),  # back: the change shows
    ]
    write('sim_output_reports', 'session.bin', b'\x00' + b''.join(b'\x00' + f for f in frames))
    block = [stage_frame(bytes([i & 0xFF]) * 62) for i in range(66)]
    image = b''.join(b'\x00' + f for f in block) + b'\x00' + commit_frame(0x100000)
    write('sim_output_reports', 'image-block.bin', b'\x02' + image)
    write('sim_output_reports', 'odd-reports.bin',
          b'\x01' + b'\x83' + b'\x00\xfc\x07' + b'\x80' + b'\xc0' + b'\x01' * 64
          + b'\x00' + output_report(bytes([0xFC, 7, 0, 0x20, 0, 0, 64]))
          + b'\x00' + output_report(bytes([0x12, 7])))


def sim_console():
    write('sim_console', 'card.txt', b'karta 04a1b2c3d4\n')
    write('sim_console', 'lines.txt', b'karta 04A1B2C3D4\r\n\n  karta\t0011223344  \nkarta 123\nzzz\nkarta 0a1b2c3d4e')
    write('sim_console', 'utf8.txt', 'karta ąęółżźćńś\nkarta 04a1b2c3d4ff\n'.encode())


def report_files():
    users, company, events = read('users.txt'), read('company.txt'), read('events.dat')
    for choices in (0, 1, 2, 7):
        write('report_files', 'march2024-%d.bin' % choices,
              bytes([choices]) + struct.pack('<H', len(users)) + users + struct.pack('<H', len(company)) + company
              + events)
    odd = b''.join([
        event(254, 2024, 2, 31, 7, 0, 0, CARD), event(254, 2024, 2, 0, 8, 0, 0, CARD),
        event(176, 2024, 2, 5, 0, 0, 0, CARD), event(254, 2024, 2, 5, 7, 0, 0, CARD),
        event(254, 2024, 2, 6, 25, 99, 0, CARD), event(251, 2024, 2, 6, 3, 0, 0, CARD),
    ])
    users2 = b'04a1b2c3d4;Kowalski Jan;K-17$\r\n04a1b2c3d4;Drugi z ta sama karta;$\r\n'
    write('report_files', 'odd-days.bin',
          b'\x03' + struct.pack('<H', len(users2)) + users2 + struct.pack('<H', 0) + odd)


def report_printout():
    users, company, events = read('users.txt'), read('company.txt'), read('events.dat')
    for choices, dpi in ((0x00, 600), (0x19, 300), (0x0D, 600), (0x02, 150), (0x1A, 4800)):
        write('report_printout', 'march2024-%02x-%d.bin' % (choices, dpi),
              bytes([choices]) + struct.pack('<H', dpi - 1) + struct.pack('<H', len(users)) + users
              + struct.pack('<H', len(company)) + company + events)


def cli_args():
    for name, lines in [
        ('help', ['--help']),
        ('report-daily', ['report', '--month', '2024-03', '--kind', 'daily', '--format', 'txt']),
        ('report-single', ['--dir', '.', 'report', '--month=2024-03', '--kind=single', '--employee',
                           '00a1b2c3d4', '--format', 'csv-excel']),
        ('report-selected', ['report', '--month', '2024-03', '--kind', 'selected', '--select',
                             '000000000e,00a1b2c3d4', '--format', 'txt', '--company', '--output', 'raport.txt']),
        ('report-unknown-card', ['--dir', 'dane', 'report', '--month', '2024-03', '--kind', 'selected',
                                 '--select', 'a,b', '--format', 'csv-plain']),
        ('report-pdf', ['report', '--month', '2024-03', '--kind', 'selected', '--format', 'pdf', '--dpi', '300',
                        '--each-on-new-page', '--output', 'raport.pdf']),
        ('report-mistakes', ['report', '--month', '2024-13', '--kind', 'weekly', '--company=yes', '-x']),
        ('download', ['download']),
        ('info-help', ['info', '--help']),
        ('set-clock', ['set-clock', 'extra']),
        ('update-check', ['update', '--check']),
        ('unknown', ['--dir']),
    ]:
        write('cli_args', name + '.txt', '\n'.join(lines).encode())


if __name__ == '__main__':
    event_file()
    users_file()
    company_file()
    version_file()
    device_records()
    device_replies()
    socket_hello()
    sim_output_reports()
    sim_console()
    report_files()
    report_printout()
    cli_args()
