! Writes the small gravity grid fixtures of the tests as big-endian sequential unformatted files: one
! record per grid row (northernmost first), 4 rows of 8 single-precision values (45-degree cells).
! Build and run from this folder: gfortran gravity_grid_writer.f90 -o /tmp/writer && /tmp/writer
program gravity_grid_writer
  implicit none
  integer, parameter :: rows = 4, columns = 8
  real(kind=4) :: row(columns)
  integer :: i, j

  open(10, file='gravity_grids/Dg01_cnt2.5x2.5_EGM08_to2190_WGS84_ell_nh', form='unformatted', &
       access='sequential', status='replace', convert='big_endian')
  open(11, file='gravity_grids/eta_cnt2.5x2.5_EGM08_to2190_WGS84_ell_nh', form='unformatted', &
       access='sequential', status='replace', convert='big_endian')
  open(12, file='gravity_grids/xi_cnt2.5x2.5_EGM08_to2190_WGS84_ell_nh', form='unformatted', &
       access='sequential', status='replace', convert='big_endian')
  do i = 0, rows - 1
    do j = 0, columns - 1
      row(j + 1) = 100.0 * i + j + 0.5
    end do
    write(10) row
    do j = 0, columns - 1
      row(j + 1) = -real((i + 1) * (j + 1))
    end do
    write(11) row
    do j = 0, columns - 1
      row(j + 1) = 10.0 * i - j
    end do
    ! An exact zero inside a row: (row 1, column 2) is 10 - 2 - 8.
    if (i == 1) row(3) = 0.0
    write(12) row
  end do
  close(10)
  close(11)
  close(12)
end program gravity_grid_writer
