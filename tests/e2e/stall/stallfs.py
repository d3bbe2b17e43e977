#!/usr/bin/python3
"""A FUSE view of a folder that stops answering on request, as a network share does when
its server goes away: while the flag file exists, listing a folder that matches
--stall-list, reading a file that matches --stall-read, looking up or stat-ing a path that
matches --stall-stat (unless it matches --answer-stat) and renaming a path that matches
--stall-rename sleep until the flag goes (at most 60 s). Everything else answers at once.
Without --writable, files cannot be written and only folders can be renamed; with it the
view also takes files made, written, renamed and removed (a settings file saved there),
which never stall. --cached lets the kernel cache file contents (an executable run from the
view needs its pages mapped).

    stallfs.py SOURCE MOUNTPOINT FLAG [--stall-list GLOB]... [--stall-read GLOB]...
               [--stall-stat GLOB]... [--answer-stat GLOB]... [--stall-rename GLOB]...
               [--writable] [--cached]
"""
import argparse
import errno
import fnmatch
import os
import time

from fusepy import FUSE, FuseOSError, Operations


class StallingView(Operations):
    def __init__(self, source, flag, list_globs, read_globs, stat_globs=(), answered_stats=(), rename_globs=(),
                 writable=False):
        self.source, self.flag = source, flag
        self.list_globs, self.read_globs = list_globs, read_globs
        self.stat_globs, self.answered_stats, self.rename_globs = stat_globs, answered_stats, rename_globs
        self.writable = writable

    def _real(self, path):
        return os.path.join(self.source, path.lstrip('/'))

    def _stall(self, path, globs):
        if not any(fnmatch.fnmatch(path, g) for g in globs):
            return
        limit = time.monotonic() + 60
        while os.path.exists(self.flag) and time.monotonic() < limit:
            time.sleep(0.05)

    def getattr(self, path, fh=None):
        if not any(fnmatch.fnmatch(path, g) for g in self.answered_stats):
            self._stall(path, self.stat_globs)
        try:
            st = os.lstat(self._real(path))
        except OSError as e:
            raise FuseOSError(e.errno)
        return {k: getattr(st, k) for k in ('st_mode', 'st_nlink', 'st_size', 'st_uid', 'st_gid',
                                            'st_atime', 'st_mtime', 'st_ctime')}

    def readdir(self, path, fh):
        self._stall(path, self.list_globs)
        return ['.', '..'] + os.listdir(self._real(path))

    def readlink(self, path):
        return os.readlink(self._real(path))

    def open(self, path, flags):
        if flags & (os.O_WRONLY | os.O_RDWR) and not self.writable:
            raise FuseOSError(errno.EROFS)
        return os.open(self._real(path), flags & ~os.O_CREAT)

    def read(self, path, size, offset, fh):
        self._stall(path, self.read_globs)
        return os.pread(fh, size, offset)

    def release(self, path, fh):
        os.close(fh)

    def _changes(self, call, *args):
        if not self.writable:
            raise FuseOSError(errno.EROFS)
        try:
            return call(*args)
        except OSError as e:
            raise FuseOSError(e.errno)

    def create(self, path, mode, fi=None):
        return self._changes(os.open, self._real(path), os.O_WRONLY | os.O_CREAT | os.O_EXCL, mode)

    def write(self, path, data, offset, fh):
        return self._changes(os.pwrite, fh, data, offset)

    def truncate(self, path, length, fh=None):
        return self._changes(os.truncate, self._real(path), length)

    def fsync(self, path, datasync, fh):
        return self._changes(os.fsync, fh)

    def rename(self, old, new):
        self._stall(old, self.rename_globs)
        if not self.writable and not os.path.isdir(self._real(old)):
            raise FuseOSError(errno.EROFS)
        try:
            os.rename(self._real(old), self._real(new))
        except OSError as e:
            raise FuseOSError(e.errno)

    def unlink(self, path):
        return self._changes(os.unlink, self._real(path))

    def chmod(self, path, mode):
        return self._changes(os.chmod, self._real(path), mode)

    def chown(self, path, uid, gid):
        return self._changes(os.chown, self._real(path), uid, gid)

    def utimens(self, path, times=None):
        return self._changes(os.utime, self._real(path), times)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('source')
    parser.add_argument('mountpoint')
    parser.add_argument('flag')
    parser.add_argument('--stall-list', action='append', default=[])
    parser.add_argument('--stall-read', action='append', default=[])
    parser.add_argument('--stall-stat', action='append', default=[])
    parser.add_argument('--answer-stat', action='append', default=[])
    parser.add_argument('--stall-rename', action='append', default=[])
    parser.add_argument('--writable', action='store_true')
    parser.add_argument('--cached', action='store_true')
    a = parser.parse_args()
    view = StallingView(os.path.abspath(a.source), os.path.abspath(a.flag), a.stall_list, a.stall_read,
                        a.stall_stat, a.answer_stat, a.stall_rename, a.writable)
    # direct_io: every read reaches this process (no page cache), so a stall is a stall. Not
    # read-only to the kernel, so that a rename reaches the view; without --writable every
    # other change is refused (EROFS). A path's first stat always reaches the view (the
    # kernel keeps what it learnt for a second).
    FUSE(view, a.mountpoint, foreground=True, nothreads=False, direct_io=not a.cached)


if __name__ == '__main__':
    main()
