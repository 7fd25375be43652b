{ This file was automatically created by Lazarus. Do not edit!
  This source is only used to compile and install the package.
 }

unit pictavo_design;

{$warn 5023 off : no warning about unused units}
interface

uses
  PictavoGlyphEdit, PictavoEditWatch, PictavoApi, PictavoLcl, LazarusPackageIntf;

implementation

procedure Register;
begin
  RegisterUnit('PictavoGlyphEdit', @PictavoGlyphEdit.Register);
end;

initialization
  RegisterPackage('pictavo_design', @Register);
end.
