{ Not a unit: left as it is. }
const
  Items = 3;
