{ A project with one form holding a speed button, for trying the glyph
  property editor in the IDE. }
program GlyphForm;

{$mode objfpc}{$H+}

uses
  Interfaces, Forms, ButtonUnit;

{$R *.res}

begin
  Application.Initialize;
  Application.CreateForm(TButtonForm, ButtonForm);
  Application.Run;
end.
