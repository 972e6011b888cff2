unit nested_too_deep;

interface

procedure Level0;

implementation

procedure Level0;
  procedure Level1;
    procedure Level2;
      procedure Level3;
        procedure Level4;
          procedure Level5;
            procedure Level6;
              procedure Level7;
                procedure Level8;
                  procedure Level9;
                    procedure Level10;
                      procedure Level11;
                        procedure Level12;
                          procedure Level13;
                            procedure Level14;
                              procedure Level15;
                                procedure Level16;
                                  procedure Level17;
                                    procedure Level18;
                                      procedure Level19;
                                        procedure Level20;
                                          procedure Level21;
                                            procedure Level22;
                                              procedure Level23;
                                                procedure Level24;
                                                  procedure Level25;
                                                    procedure Level26;
                                                      procedure Level27;
                                                        procedure Level28;
                                                          procedure Level29;
                                                            procedure Level30;
                                                              procedure Level31;
                                                              begin
                                                              end;
                                                            begin
                                                            end;
                                                          begin
                                                          end;
                                                        begin
                                                        end;
                                                      begin
                                                      end;
                                                    begin
                                                    end;
                                                  begin
                                                  end;
                                                begin
                                                end;
                                              begin
                                              end;
                                            begin
                                            end;
                                          begin
                                          end;
                                        begin
                                        end;
                                      begin
                                      end;
                                    begin
                                    end;
                                  begin
                                  end;
                                begin
                                end;
                              begin
                              end;
                            begin
                            end;
                          begin
                          end;
                        begin
                        end;
                      begin
                      end;
                    begin
                    end;
                  begin
                  end;
                begin
                end;
              begin
              end;
            begin
            end;
          begin
          end;
        begin
        end;
      begin
      end;
    begin
    end;
  begin
  end;
begin
end;

end.
