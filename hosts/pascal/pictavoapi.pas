{ The two C libraries of PICTAVO for Free Pascal hosts: the editor's entry
  (libpictavo.so.1, pictavo/pictavo.h) and the bitmap handles it takes and
  returns (libpictavo-gdi.so.1, pictavo/gdi.h). Both are loaded by name at run
  time, so a program that uses this unit starts without them and can say
  clearly what is missing.

  Handles: a bitmap handle is a Word; 0 is "no bitmap". The host owns the
  handle it passes to D_GETPICTAVO only until the call: the call uses it up,
  except when it refuses to start (a nested call, a call from another thread,
  no memory), which PictavoEdit tells apart with gdi_bitmap_exists. A
  nonzero result is a new handle that the host owns and deletes.
  Colours are $00RRGGBB, pixels row-major from the top row. }
unit PictavoApi;

{$mode objfpc}{$H+}

interface

uses
  SysUtils, DynLibs, CTypes;

const
  PictavoLibraryName = 'libpictavo.so.1';
  PictavoGdiLibraryName = 'libpictavo-gdi.so.1';
  NoPixel = $FFFFFFFF;

type
  EPictavoLibrary = class(Exception);
  TPixel = LongWord;
  PPixel = ^TPixel;

var
  { libpictavo.so.1 }
  D_GETPICTAVO: function(bitmap: Word): Word; cdecl = nil;
  WEP: function(exitType: cint): cint; cdecl = nil;
  { libpictavo-gdi.so.1 }
  gdi_load_bitmap_file: function(path: PChar): Word; cdecl = nil;
  gdi_save_bitmap_file: function(bitmap: Word; path: PChar): cint; cdecl = nil;
  gdi_create_bitmap: function(width, height: cint; pixels: PPixel): Word; cdecl = nil;
  gdi_get_bitmap_size: function(bitmap: Word; width, height: pcint): cint; cdecl = nil;
  gdi_bitmap_exists: function(bitmap: Word): cint; cdecl = nil;
  gdi_get_pixel: function(bitmap: Word; x, y: cint): TPixel; cdecl = nil;
  gdi_get_bitmap_bits: function(bitmap: Word; pixels: PPixel; count: csize_t): cint; cdecl = nil;
  gdi_set_bitmap_bits: function(bitmap: Word; pixels: PPixel; count: csize_t): cint; cdecl = nil;
  gdi_delete_object: function(bitmap: Word): cint; cdecl = nil;
  gdi_live_objects: function: cint; cdecl = nil;
  { Why the thread's last gdi_* call failed (0: it did not), in words, and
    the library's version, encoded as PICTAVO_VERSION in pictavo/version.h. }
  gdi_last_error: function: cint; cdecl = nil;
  gdi_error_text: function(code: cint): PChar; cdecl = nil;
  gdi_version: function: cint; cdecl = nil;

{ Loads both libraries, from Folder when it is given, else wherever the
  dynamic loader finds them (LD_LIBRARY_PATH, the system's folders). Raises
  EPictavoLibrary naming the missing library or entry. Loading twice is
  harmless; the libraries stay loaded for the life of the process, as the
  editor keeps its application object. }
procedure LoadPictavo(const Folder: string = '');
function PictavoLoaded: Boolean;

type
  TPictavoOutcome = (
    poNewGlyph,  // OK: Result holds a new handle, the passed one is used up
    poCancelled, // no new glyph; the passed handle is used up
    poRefused    // the editor did not open; the passed handle is still the caller's
  );

{ One call of the editor on Glyph (0 for none), with the outcome told apart. }
function PictavoEdit(Glyph: Word; out NewGlyph: Word): TPictavoOutcome;

implementation

var
  EditorLibrary: TLibHandle = NilHandle;
  GdiLibrary: TLibHandle = NilHandle;

function OpenLibrary(const Folder, Name: string): TLibHandle;
var
  Path: string;
begin
  if Folder <> '' then
    Path := IncludeTrailingPathDelimiter(Folder) + Name
  else
    Path := Name;
  Result := LoadLibrary(Path);
  if Result = NilHandle then
    raise EPictavoLibrary.CreateFmt('cannot load the PICTAVO library %s: %s', [Path, GetLoadErrorStr]);
end;

procedure Bind(Lib: TLibHandle; const LibName, EntryName: string; var Entry);
begin
  Pointer(Entry) := GetProcedureAddress(Lib, EntryName);
  if Pointer(Entry) = nil then
    raise EPictavoLibrary.CreateFmt('the PICTAVO library %s has no entry %s', [LibName, EntryName]);
end;

procedure LoadPictavo(const Folder: string);
begin
  if PictavoLoaded then
    Exit;
  { The platform library first: the editor library needs it, and both must
    share its one handle table. }
  if GdiLibrary = NilHandle then
    GdiLibrary := OpenLibrary(Folder, PictavoGdiLibraryName);
  Bind(GdiLibrary, PictavoGdiLibraryName, 'gdi_load_bitmap_file', gdi_load_bitmap_file);
  Bind(GdiLibrary, PictavoGdiLibraryName, 'gdi_save_bitmap_file', gdi_save_bitmap_file);
  Bind(GdiLibrary, PictavoGdiLibraryName, 'gdi_create_bitmap', gdi_create_bitmap);
  Bind(GdiLibrary, PictavoGdiLibraryName, 'gdi_get_bitmap_size', gdi_get_bitmap_size);
  Bind(GdiLibrary, PictavoGdiLibraryName, 'gdi_bitmap_exists', gdi_bitmap_exists);
  Bind(GdiLibrary, PictavoGdiLibraryName, 'gdi_get_pixel', gdi_get_pixel);
  Bind(GdiLibrary, PictavoGdiLibraryName, 'gdi_get_bitmap_bits', gdi_get_bitmap_bits);
  Bind(GdiLibrary, PictavoGdiLibraryName, 'gdi_set_bitmap_bits', gdi_set_bitmap_bits);
  Bind(GdiLibrary, PictavoGdiLibraryName, 'gdi_delete_object', gdi_delete_object);
  Bind(GdiLibrary, PictavoGdiLibraryName, 'gdi_live_objects', gdi_live_objects);
  Bind(GdiLibrary, PictavoGdiLibraryName, 'gdi_last_error', gdi_last_error);
  Bind(GdiLibrary, PictavoGdiLibraryName, 'gdi_error_text', gdi_error_text);
  Bind(GdiLibrary, PictavoGdiLibraryName, 'gdi_version', gdi_version);
  if EditorLibrary = NilHandle then
    EditorLibrary := OpenLibrary(Folder, PictavoLibraryName);
  Bind(EditorLibrary, PictavoLibraryName, 'WEP', WEP);
  Bind(EditorLibrary, PictavoLibraryName, 'D_GETPICTAVO', D_GETPICTAVO);
end;

function PictavoLoaded: Boolean;
begin
  Result := Assigned(D_GETPICTAVO) and Assigned(gdi_live_objects);
end;

function PictavoEdit(Glyph: Word; out NewGlyph: Word): TPictavoOutcome;
begin
  LoadPictavo;
  NewGlyph := D_GETPICTAVO(Glyph);
  if NewGlyph <> 0 then
    Result := poNewGlyph
  else if (Glyph <> 0) and (gdi_bitmap_exists(Glyph) <> 0) then
    Result := poRefused
  else
    Result := poCancelled;
end;

end.
