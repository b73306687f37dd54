"""The resources of a Windows executable as Windows' loader finds them: read from the PE file's
resource directory, with nothing of Windows or Wine involved."""

import struct

RT_ICON, RT_GROUP_ICON, RT_MANIFEST = 3, 14, 24


class Executable:
    def __init__(self, path):
        with open(path, "rb") as exe:
            self.image = exe.read()
        header = struct.unpack_from("<I", self.image, 0x3C)[0]
        assert self.image[header:header + 4] == b"PE\0\0", f"{path} is no PE file"
        sections, optional_size = struct.unpack_from("<H12xH", self.image, header + 6)
        optional = header + 24
        assert struct.unpack_from("<H", self.image, optional)[0] == 0x20B, "not a 64-bit exe"
        # The resource directory is the third of the data directories that end PE32+'s
        # optional header.
        self.resource_rva = struct.unpack_from("<I", self.image, optional + 112 + 2 * 8)[0]
        self.sections = [struct.unpack_from("<8xIIII", self.image,
                                            optional + optional_size + 40 * i)
                         for i in range(sections)]

    def offset(self, rva):
        """Where an address of the loaded image lies in the file."""
        for size, address, raw_size, raw in self.sections:
            if address <= rva < address + max(size, raw_size):
                return raw + rva - address
        raise AssertionError(f"address {rva:#x} is in no section")

    def _entries(self, directory):
        """A resource directory's entries: (name or id, offset of the entry's target, whether
        it is a further directory), offsets from the resource section's start."""
        start = self.offset(self.resource_rva) + directory
        named, ids = struct.unpack_from("<12xHH", self.image, start)
        for i in range(named + ids):
            name, target = struct.unpack_from("<II", self.image, start + 16 + 8 * i)
            yield name, target & 0x7FFFFFFF, bool(target & 0x80000000)

    def resource(self, kind, number):
        """The bytes of the resource kind/number, in its first language; None without one."""
        for type_id, types, _ in self._entries(0):
            if type_id != kind:
                continue
            for name, languages, _ in self._entries(types):
                if name != number:
                    continue
                for _, leaf, is_directory in self._entries(languages):
                    assert not is_directory, "a language entry that is a directory"
                    rva, size = struct.unpack_from(
                        "<II", self.image, self.offset(self.resource_rva) + leaf)
                    return self.image[self.offset(rva):self.offset(rva) + size]
        return None

    def icons(self, group):
        """The icons of the icon group, as {(width, height): ARGB values, rows top down}, for
        the 32-bit images among them."""
        found = {}
        directory = self.resource(RT_GROUP_ICON, group)
        assert directory, f"no icon group {group}"
        count = struct.unpack_from("<4xH", directory)[0]
        for i in range(count):
            bits, number = struct.unpack_from("<6xHxxxxH", directory, 6 + 14 * i)
            image = self.resource(RT_ICON, number)
            if bits != 32 or image[:4] != struct.pack("<I", 40):
                continue  # a PNG or a palette image
            width, height = struct.unpack_from("<ii", image, 4)
            height //= 2  # the colours and the mask below them
            rows = [struct.unpack_from(f"<{width}I", image, 40 + 4 * width * row)
                    for row in range(height)]
            found[(width, height)] = [value for row in reversed(rows) for value in row]
        return found
