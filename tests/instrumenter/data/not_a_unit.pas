{ Only declarations, meant to be included. }
const
  Limit = 10;
